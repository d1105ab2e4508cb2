#pragma once

#include <string>

/// Fills a test's folder with the full sample data. Building it is most of what a test's set-up
/// costs (several seconds in the sanitized build), so the build makes one copy of it next to the
/// test programs and each test links its files; without it the folder is built in place.
namespace tbSampleDataCopy {

bool Fill(const std::string& folder, std::string* error);
/// The same for one edition (tbSampleData's numbers): an edition's data are the collection's
/// without the other editions' archives, so the shared copy serves every edition.
bool Fill(const std::string& folder, int edition, std::string* error);
/// At the end of a folder Fill linked: a failure of the running test when a file of the shared
/// copy is no longer as it was (a test wrote into a linked file instead of replacing it). The
/// program then builds its own data for the tests after, and the next build writes the copy
/// again.
void CheckLinks(const std::string& folder);

}  // namespace tbSampleDataCopy
