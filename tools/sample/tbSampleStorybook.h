#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/tbTypes.h"

/// The sample data of the storybook prologues: "story.pak" (the pages the first hero and the
/// alchemist share, their palettes, and one backdrop bundle drawn with its "defaultPal"), one
/// archive per story ("story_gorvin.pak" to "story_zova.pak" and "story_battle.pak") with its
/// pages and every palette step they name, and the pages' captions.
namespace tbSampleStorybook {

/// Rows of "loctext/menus.stb" (key, English text): one caption per page of every story.
std::vector<std::pair<std::string, std::string>> MenuStrings();
/// The caption key of page `page` (0-6) of story kind `kind`.
std::string CaptionKey(int32 kind, int32 page);
/// Writes "story.pak" under `folder` (which must exist).
bool WriteCommon(const std::string& folder, std::string* error);
/// Writes the archive of the story kind whose archive is `name` ("story_zova.pak"); false for a
/// name that is no story's.
bool WriteStory(const std::string& folder, const std::string& name, std::string* error);
/// The story archive's name is one of the stories'.
bool IsStoryArchive(const std::string& name);

}  // namespace tbSampleStorybook
