#include "render/tbDisplaySettings.h"

#include "data/tbFileSettings.h"

// Key order is the file order.
void tbDisplaySettings::SaveTo(tbFileSettings& file) const {
    file.Clear();
    file.SetInt("version", version);
    file.SetInt("width", width);
    file.SetInt("height", height);
    file.SetInt("posX", posX);
    file.SetInt("posY", posY);
    file.SetInt("fullscreen", windowMode);
    file.SetInt("monitor", monitor);
    file.SetInt("vsync", vsync);
    file.SetInt("variableVSync", variableVSync);
    file.SetFloat("gamma", gamma);
    file.SetInt("border", border);
    file.SetFloat("screenSizeMultiplier", screenSizeMultiplier);
}

void tbDisplaySettings::LoadFrom(tbFileSettings& file) {
    version = file.GetInt("version", version);
    width = file.GetInt("width", width);
    height = file.GetInt("height", height);
    posX = file.GetInt("posX", posX);
    posY = file.GetInt("posY", posY);
    windowMode = file.GetInt("fullscreen", windowMode);
    monitor = file.GetInt("monitor", monitor);
    vsync = file.GetInt("vsync", vsync);
    variableVSync = file.GetInt("variableVSync", variableVSync);
    gamma = file.GetFloat("gamma", gamma);
    border = file.GetInt("border", border);
    screenSizeMultiplier = file.GetFloat("screenSizeMultiplier", screenSizeMultiplier);
}
