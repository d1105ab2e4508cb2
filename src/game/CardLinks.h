#pragma once

/// Hands the framework and the areas below the card game what they read of it: battle names
/// for the dialogue triggers, the collection count of the card-count prompt, the collection
/// check after granted rewards and the card gain notice.
namespace CardLinks {
void Install();
}
