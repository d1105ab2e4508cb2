#pragma once

#include <string>

/// Readable placeholder texts made from the keys of the game's own tables, for the rows the
/// sample texts give every key of those tables.
namespace tbSampleWords {

/// The words of `key` after its first `skip` ones, each capitalised: "map_battle_plains_trans"
/// with 2 gives "Plains Trans"; a campaign tag ending a word ("boltGK") names its hero.
std::string Name(const std::string& key, int skip);
/// A camel-case id as words: "throwingSickle" gives "Throwing Sickle".
std::string Spaced(const std::string& id);

}  // namespace tbSampleWords
