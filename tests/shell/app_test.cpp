/*
 * Takes the program from its first frame to its scenes on a fake host whose files, textures and
 * sounds can be held back and handed over at will. By choosing what arrives and when, the tests
 * pin down which pictures a scene waits for, what the loader shows meanwhile and in which order
 * the web edition fetches ahead. Many of them compare exact lists or the first entry of a log, so
 * a change in loading order fails them even if the same files load. The last ones cover the pause
 * in the background and a hint's indifference to taps.
 */
#include <gmock/gmock.h>

#include "game/game.h"
#include "shell/calls.h"
#include "shell/tutorial.h"
#include "support/player.h"

namespace isles::test {
namespace {

using shell::AssetSet;
using shell::SceneId;
using testing::Contains;
using testing::IsSupersetOf;
using testing::Not;

/// The textures that a battle would load, and not keep.
std::vector<std::string> battleTextures(Player& player, const shell::Handover& voyage) {
  auto& graphics = player.host.graphics;
  // What is loaded already is counted first, and whatever stands after that many entries is the
  // battle's. With 6 textures before and 8 after, the last two are returned. This relies on new
  // textures being listed after the old ones.
  const auto resident = std::ssize(graphics.alive());
  // The load reads the battle from the handover, so this has to be set before it.
  player.app().handover = voyage;
  player.app().sceneAssets().load(AssetSet::game, [] {});
  player.run();
  const auto all = graphics.alive();
  player.app().sceneAssets().unload(AssetSet::game);
  // The unload must give back exactly what the load took, or the count for the next call would
  // start too high.
  EXPECT_EQ(std::ssize(graphics.alive()), resident);
  return {all.begin() + resident, all.end()};
}

TEST(StartUp, WaitsForAResizeOrASecond) {
  TestHost host;
  const auto main = game::makeGame(host.device);
  // At 999 the app is still missing, and the one missing millisecond brings it. The resize that
  // follows must leave that app in place, not build a second one.
  host.clock.advance(999);
  main->frame();
  EXPECT_FALSE(main->app());
  host.clock.advance(1);
  main->frame();
  const shell::App* app = main->app();
  ASSERT_TRUE(app);
  main->resized();
  EXPECT_EQ(main->app(), app);
}

TEST(StartUp, TheScreenFixesTheStageAndTheTier) {
  // The stage is 480 high and its width follows the screen's shape, rounded down: 1138 by 640
  // gives 853.5 and so 853. The rows stand on both sides of the tier limits: the boat changes to
  // hd between heights 639 and 640, this background between 800 and 801.
  const struct {
    engine::Size screen;
    int width;
    double kF;
    const char* boat;
    const char* background;
  } cases[] = {{{852, 639}, 640, 0.0025, "head/sd/atlas_boat.png", "head/sd/atlas_bg2_1.png"},
               {{1138, 640}, 853, 0.3362, "head/hd/atlas_boat.png", "head/sd/atlas_bg2_1.png"},
               {{1334, 800}, 800, 0.2531, "head/hd/atlas_boat.png", "head/sd/atlas_bg2_1.png"},
               {{1780, 801}, 1066, 0.6698, "head/hd/atlas_boat.png", "head/hd/atlas_bg2_1.png"}};
  for (const auto& c : cases) {
    Player player({.screen = c.screen});
    EXPECT_EQ(player.main().stageSize(), (engine::Size{c.width, 480}));
    EXPECT_NEAR(player.app().constants().kF, c.kF, 1e-4);
    EXPECT_EQ(player.image("bg_menu")->height(), 480);
    EXPECT_THAT(battleTextures(player, {.locationType = 2}), IsSupersetOf({c.boat, c.background}));
  }
}

TEST(StartUp, TheLoaderShowsOnceItsFontAndPicturesAreUpAndTheTitleOnceAllOfItsOwnAre) {
  Player player({.web = true, .fromTheFirstFrame = true});
  auto& graphics = player.host.graphics;
  // Assigning to held replaces the whole set, so a name left out of the next assignment is
  // released. The fonts go first, then the menu's atlas, and font2 stays held to the end to prove
  // that nobody waits for it.
  graphics.held = {"fonts/font1.png", "fonts/font2.png"};
  player.run(5);
  EXPECT_FALSE(player.image("runeLoader"));  // It writes in font1.
  EXPECT_TRUE(graphics.starting);
  EXPECT_THAT(graphics.waitedFor, Contains("fonts/font1.png"));

  // No screen writes in font2 before the title, which waits for its own pictures alone.
  graphics.held = {"fonts/font2.png", "head/hd/atlas_menu.png"};
  player.run();
  EXPECT_TRUE(player.image("runeLoader"));
  EXPECT_TRUE(player.text("loading..."));
  player.run(5);
  EXPECT_TRUE(player.image("runeLoader"));
  EXPECT_NE(player.app().sceneId(), SceneId::menu);
  EXPECT_TRUE(graphics.starting);
  // Nor does font2 take a share of the loader's frames.
  EXPECT_EQ(graphics.asked["fonts/font2.png"], 0);

  graphics.held = {"fonts/font2.png"};
  player.run();
  EXPECT_EQ(player.app().sceneId(), SceneId::menu);
  EXPECT_FALSE(player.image("runeLoader"));
  EXPECT_FALSE(graphics.starting);
  // It goes up now that no scene waits, and so is there long before a screen writes in it.
  player.run();
  EXPECT_GT(graphics.asked["fonts/font2.png"], 0);
  EXPECT_THAT(graphics.waitedFor, Not(Contains("fonts/font2.png")));
}

TEST(StartUp, TheDeviceHearsOnceARunThatTheTitleIsUpWithItsPictures) {
  Player player({.web = true, .fromTheFirstFrame = true});
  player.host.graphics.held = {"head/hd/atlas_menu.png"};
  player.run(30);
  EXPECT_TRUE(player.image("runeLoader"));
  // Thirty frames behind the loader do not count as a first scene. The report comes with the
  // title, and moving on to the comic must not repeat it.
  EXPECT_EQ(player.host.files.firstSceneUps, 0);
  player.host.graphics.held = {};
  player.run();
  EXPECT_EQ(player.app().sceneId(), SceneId::menu);
  EXPECT_EQ(player.host.files.firstSceneUps, 1);
  player.tap(shell::calls::kPlay);
  player.waitFor(SceneId::comics, 10);
  EXPECT_EQ(player.host.files.firstSceneUps, 1);
}

TEST(StartUp, TheLoaderIsDrawnBeforeTheTitleHoweverSoonTheTitlesPicturesAreIn) {
  Player player({.web = true, .fromTheFirstFrame = true});
  // Several frames of logic in one turn of the host, as a slow one runs them: the loader opens in
  // the first, and all of the title's pictures are in by the next.
  for (int frame = 0; frame < 4; ++frame) player.main().frame();
  EXPECT_TRUE(player.image("runeLoader"));
  EXPECT_NE(player.app().sceneId(), SceneId::menu);
  // The end of the host's turn is what lets the loader count as drawn. Until then the title holds
  // back although its pictures are in, and one frame afterwards it opens.
  player.main().turnEnded();
  player.run();
  EXPECT_EQ(player.app().sceneId(), SceneId::menu);
  EXPECT_FALSE(player.image("runeLoader"));
}

TEST(SceneAssets, ABattleLoadsItsBossAndItsLandscape) {
  // The first battle is checked for what it must contain, the raids below for their exact lists.
  // An extra atlas in a raid, such as a boss that is not in it, therefore fails.
  Player player({.record = afterTutorial(), .screen = k4by3});
  EXPECT_THAT(battleTextures(player, {.location = 68, .locationType = 5}),
              IsSupersetOf({"head/sd/atlas_bosses.png", "head/sd/atlas_deadFlash.png",
                            "head/sd/atlas_bg5_5.png"}));
  // A raid takes the boss of the island last chosen, which `location` still holds.
  const shell::Handover raid{.locationType = shell::kPirateLocationType, .pirateBattle = true};
  // The raid's landscape follows the pirate level: 6 gives bg7 and 7 gives bg8. The boss comes
  // from the location, so the two are varied separately here.
  player.record().pirateLevel = 6;
  EXPECT_THAT(battleTextures(player, raid),
              testing::ElementsAre("head/sd/atlas_boat.png", "head/sd/atlas_bg7.png"));
  player.record().pirateLevel = 7;
  auto afterTheLastBoss = raid;
  afterTheLastBoss.location = 89;
  EXPECT_THAT(battleTextures(player, afterTheLastBoss),
              testing::ElementsAre("head/sd/atlas_bosses.png", "head/sd/atlas_cthulhu.png",
                                   "head/sd/atlas_boat.png", "head/sd/atlas_bg8.png"));
}

TEST(SceneAssets, OneRegionIsHeldAtATimeAndLoadsBehindAVeil) {
  Player player;
  shell::SceneAssets& assets = player.app().sceneAssets();
  // Each region is asked for twice. The first request puts up the veil, which has no text, and the
  // second finds the region loaded and does nothing. Loading region 2 also has to drop region 1,
  // as the checks after the loop show.
  for (const int region : {1, 2}) {
    assets.loadRegion(region);
    EXPECT_TRUE(assets.loadRegionMode());
    EXPECT_TRUE(player.image("runeLoader"));
    EXPECT_FALSE(player.text("loading..."));
    player.run();
    EXPECT_FALSE(player.image("runeLoader"));
    assets.loadRegion(region);
    EXPECT_FALSE(assets.loadRegionMode());
  }
  EXPECT_THAT(player.host.graphics.alive(), Contains("head/sd/atlas_region2.png"));
  EXPECT_THAT(player.host.graphics.alive(), Not(Contains("head/sd/atlas_region1.png")));
}

/// The atlases on their way, by name.
std::vector<std::string> comingAtlases(Player& player) {
  std::vector<std::string> names;
  for (const std::string& path : player.host.files.coming()) {
    // The stem drops both folder and extension, so head/hd/atlas_comics.xml becomes atlas_comics
    // and the tier does not matter to the caller.
    names.push_back(std::filesystem::path(path).stem());
  }
  return names;
}

TEST(SceneAssets, TheWebEditionsTitleWaitsForItsOwnAndThenFetchesWhatPlayOpensFirst) {
  const struct {
    std::optional<shell::Record> record;
    const char* opens;
    SceneId scene;
    std::vector<std::string> sounds;  ///< Before it, two files at a time: the click of play, and
                                      ///< the comic's effect.
  } cases[] = {
      {{}, "atlas_comics", SceneId::comics, {"sounds/sfx/click.mp3", "sounds/sfx/Comics.mp3"}},
      {afterTutorial(), "atlas_vikings", SceneId::house, {"sounds/sfx/click.mp3"}}};
  for (const auto& c : cases) {
    Player player({.record = c.record, .web = true, .soundsHeld = true, .filesHeld = true});
    EXPECT_THAT(player.host.graphics.alive(),
                testing::ElementsAre("fonts/font1.png", "fonts/font2.png",
                                     "head/hd/atlas_loader.png", "head/hd/atlas_dark.png",
                                     "head/hd/atlas_stuff.png", "head/hd/atlas_menu.png"));
    EXPECT_EQ(player.host.mixer.loaded, c.sounds);
    // The sounds stand before the pictures in the queue, so they have to be handed over before the
    // first atlas is asked for.
    player.host.mixer.deliver();
    player.run();
    ASSERT_FALSE(comingAtlases(player).empty());
    EXPECT_EQ(comingAtlases(player).front(), c.opens);
    // Files are asked for a few at a time, and each delivery makes room for the next. A single
    // delivery would leave the rest of the queue unasked.
    for (int frame = 0; frame < 10; ++frame) {
      player.host.files.deliver();
      player.run();
    }
    player.tap(shell::calls::kPlay);
    player.run();
    EXPECT_EQ(player.app().sceneId(), c.scene) << c.opens;  // It was there at the tap.
    player.host.mixer.deliver();
  }
}

// The page asks for these ahead of the program, as the build writes them (tools/first_files).
TEST(SceneAssets, TheWebEditionsFirstFilesAreWhatItsLoaderAndTitleWaitForInEitherTier) {
  for (const engine::Size screen : {engine::Size{852, 639}, engine::Size{1138, 640}}) {
    Player player({.screen = screen, .web = true, .filesHeld = true});
    // Built in the order of the groups, fonts before atlases within each, and compared with the
    // textures in the order they went up. The list therefore has to match in order as well as in
    // content.
    std::vector<std::string> listed;
    for (const shell::FirstFiles& group : shell::firstFiles(player.app().constants())) {
      for (const std::string& font : group.fonts) listed.push_back(font + ".png");
      for (const std::string& atlas : group.atlases) listed.push_back(atlas + ".png");
    }
    EXPECT_EQ(player.host.graphics.alive(), listed) << screen.height;
  }
}

TEST(SceneAssets, TheWebEditionsFiguresAndEffectsHoldUpNeitherTitleNorComicButTheHomeWaits) {
  // The prefix covers an atlas's picture as well as its description, so neither gets through.
  const auto held = [](const std::string& path) {
    return path.starts_with("head/hd/atlas_vikings") || path.starts_with("head/hd/atlas_effects");
  };
  const auto deliverAllBut = [&](Player& player) {
    for (const std::string& path : player.host.files.coming()) {
      if (!held(path)) player.host.files.deliver(path);
    }
    player.host.mixer.deliver();
    player.run();
  };
  const struct {
    std::optional<shell::Record> record;
    SceneId opens;
    bool waits;
  } cases[] = {{{}, SceneId::comics, false}, {afterTutorial(), SceneId::house, true}};
  for (const auto& c : cases) {
    Player player({.record = c.record, .web = true, .soundsHeld = true, .filesHeld = true});
    EXPECT_EQ(player.app().sceneId(), SceneId::menu);
    player.tap(shell::calls::kPlay);
    for (int frame = 0; frame < 30; ++frame) deliverAllBut(player);
    // Both sides are truth values: for a new game the comic is open and nothing waits, for an
    // older record the home is not open and does wait. The second case then goes on to release the
    // files.
    EXPECT_EQ(player.app().sceneId() == c.opens, !c.waits) << static_cast<int>(c.opens);
    if (!c.waits) continue;
    EXPECT_THAT(player.host.files.coming(), Contains("head/hd/atlas_vikings.xml"));
    EXPECT_TRUE(player.image("runeLoader"));
    player.host.files.deliver();
    player.runUntil([&] {
      // Delivery is repeated in each frame, since files asked for after the first delivery would
      // otherwise stay held and the home would not open.
      player.host.files.deliver();
      return player.app().sceneId() == c.opens;
    });
    EXPECT_THAT(player.host.graphics.alive(),
                IsSupersetOf({"head/hd/atlas_vikings.png", "head/hd/atlas_effects.png"}));
  }
}

TEST(SceneAssets, TheWebEditionsMusicStartsWhenItArrivesAndEverySoundComes) {
  Player player({.web = true, .soundsHeld = true});
  // Two seconds of frames without the file: the music must be silent, and must start by itself
  // once it has come.
  player.run(120);
  EXPECT_EQ(player.host.mixer.heard("Music_menu"), 0);
  player.tap(shell::calls::kList);  // A click that has not come yet is not heard.
  player.host.mixer.deliver();
  player.run();
  player.host.mixer.deliver();  // The click and the comic's effect came before the music.
  player.run(61);
  // The tap was made before the click's file arrived. It is dropped and not played late.
  EXPECT_EQ(player.host.mixer.timesPlayed("click"), 0);
  EXPECT_EQ(player.host.mixer.heard("Music_menu"), 1);
  // Sounds come in small batches too, so the deliveries go on until all are in. Only then does the
  // total below mean anything.
  player.runUntil([&] {
    player.host.mixer.deliver();
    return player.app().sounds().allLoaded();
  });
  EXPECT_EQ(player.host.mixer.loaded.size(), 84);
  // The fake mixer would take any name, so the paths are checked against the real files.
  for (const std::string& path : player.host.mixer.loaded) {
    EXPECT_TRUE(exists(appDir() / path)) << path;
  }
}

TEST(SceneAssets, AComicWhosePicturesAreStillOnTheirWayShowsTheLoaderAfterASecond) {
  Player player({.web = true, .filesHeld = true});
  player.tap(shell::calls::kPlay);
  // The loader is due on the 60th frame after the tap, so 59 must not show it and one more must. A
  // comic that arrives sooner opens without a flash of the loader.
  player.run(59);
  EXPECT_FALSE(player.image("runeLoader"));
  player.run();
  EXPECT_TRUE(player.image("runeLoader"));
  EXPECT_TRUE(player.text("0%"));
  player.host.files.deliver();
  player.waitFor(SceneId::comics);
  EXPECT_FALSE(player.image("runeLoader"));
  // The title has already begun to fetch this atlas ahead. The comic joins that request and must
  // not start another.
  EXPECT_EQ(std::ranges::count(player.host.files.asked, "head/hd/atlas_comics.xml"), 1);
}

TEST(SceneAssets, AWebRegionOpensAtOnceWhenItHasComeAndOtherwiseBehindTheVeilUntilItHas) {
  Player player({.record = afterTutorial(), .web = true, .soundsHeld = true, .filesHeld = true});
  player.host.files.deliver();
  player.tap(shell::calls::kPlay);
  // Just the hd files and the table are let through, which is enough for the home. The region
  // views lie among the sd files and so are still on their way when it opens.
  player.runUntil([&] {
    player.host.files.deliver("head/hd");
    player.host.files.deliver("head/sd/atlas_table");
    return player.app().sceneId() == SceneId::house;
  });
  // The home fetches the view of the region that the player is in first.
  EXPECT_THAT(comingAtlases(player), testing::ElementsAre("atlas_region1"));
  shell::SceneAssets& assets = player.app().sceneAssets();
  player.host.files.deliver();
  player.run();
  // Region 1 has arrived, so it opens in the same call with no frame of veil.
  assets.loadRegion(1);
  EXPECT_FALSE(assets.loadRegionMode());
  EXPECT_FALSE(player.image("runeLoader"));

  EXPECT_THAT(comingAtlases(player), Not(Contains("atlas_region5")));
  // Region 5 was planned but not yet asked for. Opening it moves it to the head of the queue, and
  // the veil stays for as long as the file is held.
  assets.loadRegion(5);
  EXPECT_TRUE(assets.loadRegionMode());
  EXPECT_TRUE(player.image("runeLoader"));
  EXPECT_THAT(comingAtlases(player), Contains("atlas_region5"));  // Before all else planned.
  player.run(30);
  EXPECT_TRUE(assets.loadRegionMode());
  player.host.files.deliver();
  player.run();
  EXPECT_FALSE(assets.loadRegionMode());
  EXPECT_FALSE(player.image("runeLoader"));
  assets.loadRegion(1);  // Kept.
  EXPECT_FALSE(assets.loadRegionMode());
  // Coming back to region 1 after region 5 asks for nothing, as the web edition keeps the regions
  // it has opened.
  EXPECT_EQ(std::ranges::count(player.host.files.asked, "head/sd/atlas_region1.xml"), 1);
}

TEST(SceneAssets, TheDepartureScreenFetchesItsBattleFirst) {
  // Where the battle has a boss, the bosses' atlas is asked for first. The raid at 88 has none, so
  // its landscape leads.
  const struct {
    int location;
    bool raid;
    const char* first;
  } cases[] = {{37, false, "head/hd/atlas_bosses.xml"},
               {89, true, "head/hd/atlas_bosses.xml"},
               {88, true, "head/sd/atlas_bg7.xml"}};
  for (const auto& c : cases) {
    Player player({.record = afterTutorial(), .web = true});
    player.run(600);  // All that the title plans has come.
    // The log is emptied after the title's fetching is done, so its first entry belongs to the
    // departure screen.
    player.host.files.asked.clear();
    player.app().handover.location = c.location;
    player.app().handover.pirateBattle = c.raid;
    player.jumpTo(SceneId::boat);
    player.run(2);
    ASSERT_FALSE(player.host.files.asked.empty());
    EXPECT_EQ(player.host.files.asked.front(), c.first) << c.location;
  }
}

/// What the web edition plans to fetch ahead, by the files' names, the likeliest first.
std::vector<std::string> rankedAhead(Player& player) {
  std::vector<std::string> names;
  for (const std::string& prefix : player.host.files.ranked) {
    names.push_back(std::filesystem::path(prefix).stem());
  }
  return names;
}

TEST(SceneAssets, EachWebScreenFetchesTheNextScreensOwnSoundsWithItsPicturesAndTheHomesBattle) {
  shell::Record threeTaken = afterTutorial();
  for (const int isle : {1, 2, 3}) threeTaken.isle(isle).captured = true;
  const struct {
    std::optional<shell::Record> record;
    std::vector<std::string> titleFirst;  ///< What the title plans first, in order.
    std::string battle;                   ///< A picture of the battle that the home would start.
  } cases[] = {
      // A new game's first battle is the tutorial's, on an island of kobolds. The figures and
      // the effects, which the home waits for and the title did not, come before the home.
      {{},
       {"click", "Comics", "atlas_comics", "Music_menu", "atlas_vikings", "atlas_effects",
        "atlas_world_map"},
       "atlas_bg2_1"},
      // Helston, of armoured men.
      {threeTaken, {"click", "atlas_vikings", "atlas_effects", "atlas_world_map"}, "atlas_bg4_1"},
  };
  for (const auto& c : cases) {
    Player player({.record = c.record, .web = true, .soundsHeld = true, .filesHeld = true});
    // Not const, because the rank lambda below reads it by reference and it is filled again once
    // the comic is open.
    std::vector<std::string> ranked = rankedAhead(player);
    const auto rank = [&](const std::string& name) {
      const auto found = std::ranges::find(ranked, name);
      // A name that is missing fails here and then ranks behind all others, so the comparisons can
      // go on.
      EXPECT_NE(found, ranked.end()) << name;
      return found - ranked.begin();
    };
    // Guards the slice in the next check: with fewer names than the seven of the first case it
    // would run past the end.
    ASSERT_GE(ranked.size(), c.titleFirst.size());
    EXPECT_EQ(std::vector(ranked.begin(), ranked.begin() + std::ssize(c.titleFirst)), c.titleFirst);
    // The home's first sounds come with the home's pictures, before every other effect.
    EXPECT_LT(rank("atlas_ports"), rank("clickRegion"));
    EXPECT_LT(rank("showMap"), rank("boom"));
    EXPECT_LT(rank("selectSkill"), rank("Music_house"));
    EXPECT_THAT(ranked, Contains(c.battle));
    EXPECT_THAT(ranked, Not(Contains("atlas_bg1_1")));
    for (const std::string& path : player.host.files.ranked) {
      if (path.starts_with("sounds/")) {
        EXPECT_TRUE(exists(appDir() / path)) << path;
      }
    }
    // What follows is about the comic, which only a new game passes through.
    if (c.record) continue;

    player.host.files.deliver();
    player.tap(shell::calls::kPlay);
    player.runUntil([&] {
      player.host.files.deliver();
      return player.app().sceneId() == SceneId::comics;
    });
    ranked = rankedAhead(player);
    // The click and the comic's atlas have arrived and are no longer planned. The comic's effect
    // now leads, followed by what the home waits for.
    EXPECT_EQ(
        std::vector(ranked.begin(), ranked.begin() + 4),
        (std::vector<std::string>{"Comics", "atlas_vikings", "atlas_effects", "atlas_world_map"}));
    EXPECT_LT(rank("clickRegion"), rank("Music_house"));
    EXPECT_THAT(ranked, Contains(c.battle));
  }
}

TEST(SceneAssets, APercentageThatStandsStillForFourSecondsIsSaidAndBlamesOnlyANetworkThatIsThere) {
  // The line blames the connection in one case alone: a network is in use and it is not offline.
  // The other two rows each break one half of that condition.
  const struct {
    bool network;
    bool offline;
    const char* still;
  } cases[] = {{true, false, "Still loading... (slow connection)"},
               {false, false, "Still loading..."},
               {true, true, "Still loading..."}};
  for (const auto& c : cases) {
    Player player({.record = afterTutorial()});
    player.host.files.network = c.network;
    player.host.files.offline = c.offline;
    player.host.graphics.stalled = true;
    player.tap(shell::calls::kPlay);
    // Four seconds are 240 frames. After 239 the ordinary text must still stand, and the next
    // frame changes it.
    player.run(239);
    EXPECT_TRUE(player.text("loading..."));
    player.run();
    EXPECT_TRUE(player.text(c.still)) << c.network << c.offline;
    EXPECT_TRUE(player.text("0%"));
    if (c.offline) {
      // Back on the network, the line has its four seconds again before it is called slow.
      player.host.files.offline = false;
      // The time spent offline does not count towards a slow connection, so the full 240 frames
      // start again once the network is back.
      player.run(239);
      EXPECT_TRUE(player.text("Still loading...")) << "at once";
      player.run();
      EXPECT_TRUE(player.text("Still loading... (slow connection)"));
    }
    player.host.graphics.stalled = false;
    player.waitFor(SceneId::house);
    player.app().sceneAssets().loadScreenAssets(shell::AssetSet::upgV);  // Behind a wordless veil.
    player.run(300);
    EXPECT_FALSE(player.text(c.still));
  }
}

TEST(SceneAssets, AComicsLoaderSaysThatItsPicturesAreOnTheirWay) {
  for (const bool offline : {false, true}) {
    Player player({.web = true, .filesHeld = true});
    player.host.files.network = true;
    player.host.files.offline = offline;
    player.tap(shell::calls::kPlay);
    player.run(60);
    EXPECT_TRUE(player.text("0%"));  // Its one atlas is all that it counts.
    EXPECT_TRUE(player.text("The pictures are on their way..."));
    // These 240 frames are counted from the loader's appearance, a second after the tap. Offline
    // the line stays as it was, with no mention of a slow connection.
    player.run(240);
    EXPECT_TRUE(player.text(offline ? "The pictures are on their way..."
                                    : "The pictures are on their way... (slow connection)"))
        << offline;
    EXPECT_FALSE(player.text("loading..."));
  }
}

// Labels: saving
TEST(Background, StopsFramesAndSoundAndRestoresTheMute) {
  for (const bool muted : {false, true}) {
    Player player;
    player.run(61);
    if (muted) player.tap(shell::calls::kSound1);
    const double logoY = player.image("menuTitle")->y;
    player.main().deactivate();
    // Called twice on purpose: a host may report the same loss of focus more than once, and the
    // single activate below must be enough to undo both.
    player.main().deactivate();
    player.run(5);
    // The logo moves as long as frames are run, so an unchanged height shows that the five frames
    // did nothing.
    EXPECT_EQ(player.image("menuTitle")->y, logoY);
    EXPECT_EQ(player.host.mixer.heard("Music_menu"), 0);
    player.main().activate();
    player.run();
    EXPECT_NE(player.image("menuTitle")->y, logoY);
    // Coming back must restore the player's own choice. With the mute on, the music stays at 0 and
    // the button still shows the muted state.
    EXPECT_EQ(player.host.mixer.heard("Music_menu"), muted ? 0 : 1);
    EXPECT_EQ(player.button(shell::calls::kSound2) != nullptr, muted);
  }
}

TEST(Hint, LetsTapsThrough) {
  Player player;
  const engine::Point credits = player.button(shell::calls::kList)->zone().centre();
  // The hint is laid out on the very button that is tapped, so a hint that caught taps would keep
  // the credits from opening.
  player.app().add<shell::Tutorial>(player.app(), shell::Hint::collectTaxes,
                                    shell::HintLayout{credits, credits, 600, 100});
  player.tap(credits);
  EXPECT_TRUE(player.image("tabCredits"));
}

}  // namespace
}  // namespace isles::test
