#pragma once

#include <string>

/// Collects everything logged while it lives (main thread use).
class tbLogCapture {
public:
    tbLogCapture();
    ~tbLogCapture();
    const std::string& Text() const;
    bool Contains(const std::string& part) const { return Text().find(part) != std::string::npos; }
    void Clear();
};
