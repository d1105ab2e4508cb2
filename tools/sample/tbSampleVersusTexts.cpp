#include "tbSampleVersusTexts.h"

#include "versus/BattleItemTable.h"
#include "versus/BattleRouletteRules.h"

namespace tbSampleVersusTexts {
namespace {

struct NamedText {
    const char* key;
    const char* name;
    const char* description;
};

// One row per roulette rule, in the rule table's order from rule 1. A name fits a roulette
// frame in two short lines; a description says what the rule does to the match.
constexpr NamedText kRules[] = {
    {"battle_roulette_suddendeath", "Sudden death",
     "One life each and two minutes. A tie fights on to one more knock-out."},
    {"battle_roulette_giant", "Giants", "Every fighter grows to a giant."},
    {"battle_roulette_speed", "Fast forward", "The whole arena runs half as fast again."},
    {"battle_roulette_omega", "Bare fight", "No items and no hazards: only the fighters."},
    {"battle_roulette_onestock", "One life", "Every fighter has a single life."},
    {"battle_roulette_bombsaway", "Bombs away", "Only bombs drop, and they drop often."},
    {"battle_roulette_rirozudo", "Gold rush", "The gem goal is doubled. The first to reach it wins."},
    {"battle_roulette_clashmoor", "Classic", "Three lives each. The last fighter standing wins."},
    {"battle_roulette_unending_show", "Endless show",
     "No clock and no life limit; the knocked out come back quickly. The first to the gem goal wins."},
    {"battle_roulette_justgems", "Just gems", "No items, and the gem goal is half as big again."},
    {"battle_roulette_justbubbles", "Bubbles", "Only bonus bubbles drop, and they drop often."},
    {"battle_roulette_justfairy", "Fairy tale", "Only fairy rods and fairy companions drop, often."},
    {"battle_roulette_justmagnet", "Magnets", "Only gem magnets drop, and they drop often."},
    {"battle_roulette_knockout", "Knock-back", "Every blow throws its target much farther."},
    {"battle_roulette_hurricane", "Hurricane", "Gusts of wind sweep across the arena."},
    {"battle_roulette_bumkel", "Item frenzy", "Every kind of item drops, and they drop often."},
    {"battle_roulette_winnertakes", "Winner takes all",
     "A knocked-out fighter drops every gem it holds. The first to the gem goal wins."},
    {"battle_roulette_onehit", "One hit", "One life each, and every blow hits hard."},
    {"battle_roulette_laser", "Laser show", "Only laser belts drop, and they drop often."},
    {"battle_roulette_basket", "Bomb baskets", "Only bomb baskets drop, and they drop often."},
    {"battle_roulette_hawfel", "Hawfels", "Only hawfel eggs drop, and they drop often."},
    {"battle_roulette_egg", "Egg hunt", "Only eggs drop: griffins, fairy companions and hawfels."},
    {"battle_roulette_mirror", "Mirrors", "Only mirrors drop, and they drop often."},
    {"battle_roulette_hud", "Blind fight", "No health plates and no names over the fighters."},
};
static_assert(sizeof(kRules) / sizeof(kRules[0]) == BattleRouletteRules::kRuleCount - 1, "a text per rule");

// The battle items by their name keys: the name, and what the item does to whoever takes it.
constexpr NamedText kItems[] = {
    {"battle_item_flying_chicken", "Flying chicken", "A platter whose chicken flies off; catch it to heal."},
    {"battle_item_bomb_platter", "Bomb platter", "A platter with a bomb under its lid."},
    {"battle_item_bubble", "Bonus bubble", "A floating bubble with a power-up inside; pop it."},
    {"battle_item_bomb_bubble", "Bomb bubble", "A floating bubble with a bomb inside."},
    {"battle_item_superbomb", "Big bomb", "A huge bomb to kick at the others."},
    {"battle_item_potion", "Potion", "A while without taking damage."},
    {"battle_item_magnet", "Magnet", "Blows the others away from you for a while."},
    {"battle_item_damage", "Strength", "A while of blows that hurt twice as much."},
    {"battle_item_griffin", "Griffin egg", "Hatches a griffin that fights at your side."},
    {"battle_item_fairyFollow", "Fairy companion", "Hatches a fairy that follows you and strikes."},
    {"battle_item_hawfel", "Hawfel egg", "Hatches a hawfel that bounces round the arena."},
    {"battle_item_fairy", "Fairy rod", "Turns every other fighter into a helpless fairy."},
    {"battle_item_lightning", "Lightning", "Strikes every other fighter with lightning."},
    {"battle_item_mirror", "Mirror", "A mirror that swaps every fighter's place a moment later."},
    {"battle_item_laser", "Laser belt", "A belt that fires a laser ahead of you."},
    {"battle_item_bombbasket", "Bomb basket", "A trail of bombs that follows you."},
    {"battle_item_propeller", "Propeller", "A propeller pack: fly for a while."},
    {"battle_item_card", "Card", "A card that flies at the fighter in the lead."},
    {"battle_item_anvil", "Anvil", "An anvil falls on the fighter ahead of you."},
    {"battle_item_orb", "Orb", "An orb that follows you and shocks whoever it meets."},
    {"battle_item_bomb", "Bomb", "A bomb to throw or kick."},
    {"battle_item_timeSlow", "Stopwatch", "Slows everybody else down for a while."},
};

struct MoveText {
    const char* key;
    const char* text;
};

// Every move name and description of the move table. A description fits the moves list's
// column (30 letters).
constexpr MoveText kMoves[] = {
    {"battle_moves_general_parry", "Parry"},
    {"battle_moves_general_jump", "Jump"},
    {"battle_moves_general_doublejump", "Double jump"},
    {"battle_moves_general_inair_description", "In the air."},
    {"battle_moves_general_charge_description", "Hold to charge, let go to hit."},
    {"battle_moves_general_holdInAir_description", "Hold in the air."},
    {"battle_moves_general_hold_description", "Hold the buttons."},
    // Gorvin
    {"battle_moves_gk_drop", "Shovel drop"},
    {"battle_moves_gk_attack", "Shovel swing"},
    {"battle_moves_gk_attack_description", "A quick swing ahead."},
    {"battle_moves_gk_charge", "Charged swing"},
    {"battle_moves_gk_relic", "Ember relic"},
    {"battle_moves_gk_relic_description", "Throws a flame forward."},
    // Devove
    {"battle_moves_dvk_attack", "Scythe slash"},
    {"battle_moves_dvk_attack_description", "A wide cut ahead."},
    {"battle_moves_dvk_burst", "Rising burst"},
    {"battle_moves_dvk_burst_description", "Leaps up, slashing."},
    {"battle_moves_dvk_relic", "Dark bolt"},
    {"battle_moves_dvk_relic_description", "Fires a bolt of darkness."},
    // Devedid
    {"battle_moves_ddvk_doublejump", "Double jump"},
    {"battle_moves_ddvk_wall_climb", "Wall climb"},
    {"battle_moves_ddvk_wall_climb_description", "Run at a wall to climb it."},
    {"battle_moves_ddvk_wall_jump", "Wall jump"},
    {"battle_moves_ddvk_wall_jump_description", "Jump while clinging to a wall."},
    {"battle_moves_ddvk_attack", "Dash slash"},
    {"battle_moves_ddvk_attack_description", "Dashes ahead, cutting."},
    {"battle_moves_ddvk_attack_alt", "Diving slash"},
    {"battle_moves_ddvk_relic", "Summon"},
    {"battle_moves_ddvk_relic_description", "Calls a spirit to strike."},
    // Zova
    {"battle_moves_zvk_bash", "Sceptre bash"},
    {"battle_moves_zvk_bash_description", "Bashes ahead with the sceptre."},
    {"battle_moves_zvk_spin", "Crown spin"},
    {"battle_moves_zvk_spin_description", "Spins when bashing in the air."},
    {"battle_moves_zvk_roll", "Royal roll"},
    {"battle_moves_zvk_roll_description", "Rolls along the ground."},
    {"battle_moves_zvk_relic", "Rat call"},
    {"battle_moves_zvk_relic_description", "Sends a rat at the others."},
    {"battle_moves_zvk_ratDir", "Rat volley"},
    {"battle_moves_zvk_ratDir_description", "Sends rats upward."},
    {"battle_moves_zvk_ratDis", "Rat swarm"},
    {"battle_moves_zvk_ratDis_description", "Rats spread along the floor."},
    // Ruzeze
    {"battle_moves_dzk_attack", "Spear thrust"},
    {"battle_moves_dzk_attack_description", "A long thrust ahead."},
    {"battle_moves_dzk_attack_alt", "Spear sweep"},
    {"battle_moves_dzk_attack_alt_description", "Sweeps the spear overhead."},
    {"battle_moves_dzk_shieldrush", "Shield rush"},
    {"battle_moves_dzk_rush", "Charge"},
    {"battle_moves_dzk_rush_description", "Rushes ahead behind the shield."},
    // Hesmalin
    {"battle_moves_fnk_attack", "Staff strike"},
    {"battle_moves_fnk_attack_description", "A quick strike ahead."},
    {"battle_moves_fnk_drop", "Staff plunge"},
    {"battle_moves_fnk_atk_charge", "Charged strike"},
    {"battle_moves_fnk_atk_dodge", "Dodge"},
    {"battle_moves_fnk_atk_dodge_description", "Steps aside from a blow."},
    {"battle_moves_fnk_atk_dodgeF", "Dodge forward"},
    {"battle_moves_fnk_atk_dodgeF_description", "Slips through to the far side."},
    {"battle_moves_fnk_relic", "Potion throw"},
    {"battle_moves_fnk_relic_description", "Throws a bursting potion."},
    // Nalket
    {"battle_moves_wmk_drop", "Anchor drop"},
    {"battle_moves_wmk_fall", "Fast fall"},
    {"battle_moves_wmk_guard", "Guard"},
    {"battle_moves_wmk_attack", "Anchor swing"},
    {"battle_moves_wmk_attack_description", "A heavy swing ahead."},
    {"battle_moves_wmk_longcharge", "Full charge"},
    {"battle_moves_wmk_fan", "Wind fan"},
    {"battle_moves_wmk_fan_description", "Blows the others away."},
    // Ridizo
    {"battle_moves_sfk_attack", "Claw swipe"},
    {"battle_moves_sfk_attack_description", "A swipe ahead."},
    {"battle_moves_sfk_attack_alt", "Upper claw"},
    {"battle_moves_sfk_attack_alt_description", "Swipes upward."},
    {"battle_moves_sfk_spiral", "Drill spiral"},
    {"battle_moves_sfk_spiral_description", "Spins ahead like a drill."},
    {"battle_moves_sfk_burrow", "Burrow"},
    {"battle_moves_sfk_burrow_description", "Digs into the ground."},
    {"battle_moves_sfk_burrowAir", "Dive burrow"},
    {"battle_moves_sfk_erupt", "Erupt"},
    {"battle_moves_sfk_inground_description", "While burrowed."},
    // Zedove
    {"battle_moves_rzk_attack", "Harpoon jab"},
    {"battle_moves_rzk_attack_description", "A quick jab ahead."},
    {"battle_moves_rzk_relic", "Harpoon shot"},
    {"battle_moves_rzk_relic_description", "Fires the harpoon ahead."},
    {"battle_moves_rzk_grapple", "Grapple"},
    {"battle_moves_rzk_grapple_description", "Pulls you up to a ledge."},
    {"battle_moves_rzk_dash", "Dash"},
    {"battle_moves_rzk_dash_description", "Double-tap to dash."},
    {"battle_moves_rzk_slam", "Ground slam"},
    // Daverav
    {"battle_moves_kbk_drop", "Stomp"},
    {"battle_moves_kbk_attack", "Punch"},
    {"battle_moves_kbk_attack_description", "A heavy punch ahead."},
    {"battle_moves_kbk_plow", "Plough"},
    {"battle_moves_kbk_kick", "High kick"},
    {"battle_moves_kbk_kick_description", "Kicks up over your head."},
    // Eruzar
    {"battle_moves_pbk_attack", "Wrench swing"},
    {"battle_moves_pbk_attack_description", "A swing of the wrench."},
    {"battle_moves_pbk_trip", "Trip"},
    {"battle_moves_pbk_trip_description", "Knocks the feet from under."},
    {"battle_moves_pbk_barrage", "Barrage"},
    {"battle_moves_pbk_gearWheel", "Cog tank"},
    {"battle_moves_pbk_gearWheel_description", "Climbs into the cog tank."},
    {"battle_moves_pbk_gearHop", "Tank hop"},
    {"battle_moves_pbk_gearHop_description", "Jump while in the tank."},
    {"battle_moves_pbk_gearFlight", "Tank flight"},
    // Doro
    {"battle_moves_en_float", "Float"},
    {"battle_moves_en_attack", "Wing slap"},
    {"battle_moves_en_description", "Slaps ahead with a wing."},
    {"battle_moves_en_relic", "Feather shot"},
    {"battle_moves_en_relic_description", "Shoots feathers ahead."},
    {"battle_moves_en_flight", "Soar"},
    {"battle_moves_en_flight_description", "Flies up for a while."},
    // Doduzu
    {"battle_moves_radar_ballJump", "Ball jump"},
    {"battle_moves_radar_ballJump_description", "Jump again as a ball."},
    {"battle_moves_radar_pound", "Ground pound"},
    {"battle_moves_radar_attack", "Whip crack"},
    {"battle_moves_radar_attack_description", "Cracks the whip ahead."},
    {"battle_moves_radar_shock", "Shock"},
    {"battle_moves_radar_shock_description", "A shock all round you."},
    {"battle_moves_radar_grapple", "Whip swing"},
    {"battle_moves_radar_grapple_description", "Swings from a ledge above."},
    // Clash
    {"battle_moves_rz_extra_jump", "Extra jump"},
    {"battle_moves_rz_kick", "Dive kick"},
    {"battle_moves_rz_attack", "Sword slash"},
    {"battle_moves_rz_attack_description", "A slash ahead."},
    {"battle_moves_rz_throw", "Coin throw"},
    {"battle_moves_rz_throw_description", "Throws a heavy coin."},
    {"battle_moves_rz_attack_alt", "Rising slash"},
    {"battle_moves_rz_attack_alt_description", "Slashes upward."},
    // Moor
    {"battle_moves_hat_changeHat", "Change hat"},
    {"battle_moves_hat_changeHat_description", "Swaps the fancy and army hats."},
    {"battle_moves_hat_fancy_description", "With the fancy hat."},
    {"battle_moves_hat_military_description", "With the army hat."},
    {"battle_moves_hat_tea", "Hot tea"},
    {"battle_moves_hat_teaDodge", "Tea dodge"},
    {"battle_moves_hat_saucer", "Saucer"},
    {"battle_moves_hat_pogo", "Pogo"},
    {"battle_moves_hat_pogoWall", "Pogo off a wall"},
    {"battle_moves_hat_slash", "Sabre slash"},
    {"battle_moves_hat_slash_description", "A slash ahead."},
    {"battle_moves_hat_slice", "Sabre slice"},
    {"battle_moves_hat_slice_description", "Slices upward."},
    {"battle_moves_hat_javelin", "Javelin"},
    // Vesk
    {"battle_moves_bolt_attack", "Spark punch"},
    {"battle_moves_bolt_attack_description", "A crackling punch ahead."},
    {"battle_moves_bolt_swipe", "Arc swipe"},
    {"battle_moves_bolt_swipe_description", "Swipes up in an arc."},
    {"battle_moves_bolt_shockOrb", "Shock orb"},
    {"battle_moves_bolt_shockOrb_description", "Throws a shocking orb."},
    {"battle_moves_bolt_teleport", "Teleport"},
    {"battle_moves_bolt_teleport_description", "Jumps to your last orb."},
    {"battle_moves_bolt_shroud", "Storm shroud"},
    // Tarn
    {"battle_moves_vudi_attack", "Book swat"},
    {"battle_moves_vudi_attack_description", "Swats ahead with the book."},
    {"battle_moves_vudi_burst", "Page burst"},
    {"battle_moves_vudi_flask", "Flask"},
    {"battle_moves_vudi_flask_description", "Throws a flask ahead."},
    {"battle_moves_vudi_flaskMid", "High flask"},
    {"battle_moves_vudi_flaskMid_description", "Lobs a flask high."},
    {"battle_moves_vudi_flaskRed", "Fire flask"},
    {"battle_moves_vudi_flaskRed_description", "Drops a burning flask."},
    // Ilbo
    {"battle_moves_drz_attack", "Blade strike"},
    {"battle_moves_drz_attack_description", "A strike ahead."},
    {"battle_moves_drz_teleport", "Blink"},
    {"battle_moves_drz_teleport_description", "Vanishes and reappears ahead."},
    {"battle_moves_drz_kick", "Drop kick"},
    {"battle_moves_drz_rise", "Rising strike"},
    {"battle_moves_drz_rise_description", "Strikes upward, rising."},
    {"battle_moves_drz_throw", "Blade throw"},
    {"battle_moves_drz_throw_description", "Throws blades upward."},
    {"battle_moves_drz_spike", "Spike"},
    {"battle_moves_drz_spike_description", "Sends spikes along the floor."},
    {"battle_moves_drz_pulse", "Pulse"},
    // Quenn
    {"battle_moves_ga_drop", "Hammer drop"},
    {"battle_moves_ga_guard", "Guard"},
    {"battle_moves_ga_attack", "Hammer swing"},
    {"battle_moves_ga_attack_description", "A heavy swing ahead."},
    {"battle_moves_ga_longcharge", "Full charge"},
    {"battle_moves_ga_blockup", "High guard"},
    {"battle_moves_ga_dir", "Shoulder charge"},
    {"battle_moves_ga_dir_description", "Double-tap to charge."},
    {"battle_moves_ga_relic", "Armour throw"},
    {"battle_moves_ga_relic_description", "Throws a piece of armour."},
    // Sorrel
    {"battle_moves_lis_run", "Run"},
    {"battle_moves_lis_run_description", "Hold a direction to run."},
    {"battle_moves_lis_slash", "Slash"},
    {"battle_moves_lis_slash_description", "A slash ahead."},
    {"battle_moves_lis_claw", "Claw"},
    {"battle_moves_lis_claw_description", "Claws upward."},
    {"battle_moves_lis_arrow", "Arrow"},
    {"battle_moves_lis_arrow_description", "Shoots an arrow ahead."},
    {"battle_moves_lis_leapBack", "Leap back"},
    {"battle_moves_lis_leapForward", "Leap forward"},
    {"battle_moves_lis_leapArrow", "Leaping arrow"},
    {"battle_moves_lis_leaping_description", "While leaping."},
    {"battle_moves_lis_blob", "Blob"},
    {"battle_moves_lis_blob_description", "Turns into a bouncing blob."},
    {"battle_moves_lis_blobRise", "Blob rise"},
    {"battle_moves_lis_blobDive", "Blob dive"},
};

}  // namespace

std::vector<std::pair<std::string, std::string>> RuleRows() {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const NamedText& rule : kRules) {
        rows.push_back({rule.key, rule.name});
        rows.push_back({std::string(rule.key) + "_desc", rule.description});
    }
    return rows;
}

std::vector<std::pair<std::string, std::string>> ItemRows() {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const NamedText& item : kItems) {
        rows.push_back({item.key, item.name});
        rows.push_back({std::string(item.key) + "_desc", item.description});
    }
    return rows;
}

std::vector<std::pair<std::string, std::string>> MoveRows() {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const MoveText& move : kMoves) rows.push_back({move.key, move.text});
    return rows;
}

}  // namespace tbSampleVersusTexts
