/*
 * Checks how the ads JSON turns into settings, through two readers that each take their own
 * section of the same file: "sdk" for the SDK's behaviour and "units" for the game's unit ids.
 * Each reader returns settings together with an error string that is empty on success. The parse
 * functions take JSON text plus a name to put in front of messages, so most field rules are tested
 * in memory, while the load functions take a path. The rule under test for bad input is all or
 * nothing: one bad field gives a one-line message and the defaults for the section.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/ads/AdUnitSettings.h"
#include "platform/ads/AdsSdkConfig.h"

namespace ql {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The checked-in file itself and not a copy, so an edit to it that breaks the expectations below
// fails here.
const std::string kAssetFile = std::string(QL_SOURCE_DIR) + "/assets/config/ads.json";

// Compares against a freshly built default object, so the default values are not repeated in this
// test. A field added to the config has to be added here by hand, or a fallback that leaves it
// changed passes unnoticed. The sizes are compared first: `&&` stops there when they differ,
// before `at(0)` could throw on an empty list.
bool sameAsDefaults(const AdsSdkConfig& c) {
  const AdsSdkConfig d;
  return c.adapters.size() == d.adapters.size() && c.adapters.at(0).name == d.adapters.at(0).name &&
         c.loadDelayMs == d.loadDelayMs && c.fill == d.fill && c.unitFill == d.unitFill &&
         c.rewardAmount == d.rewardAmount && c.rewardType == d.rewardType && c.autoCloseMs == d.autoCloseMs &&
         c.testUnits.banner == d.testUnits.banner && c.testUnits.interstitial == d.testUnits.interstitial &&
         c.testUnits.rewarded == d.testUnits.rewarded;
}

TEST(AdsSdkConfig, ShippedFileDescribesOneReadyAdapterAndTheTestUnits) {
  const AdsSdkConfigLoad sdk = loadAdsSdkConfig(kAssetFile);
  // A failed load still returns usable defaults, so without this stop the checks below could pass
  // on the fallback instead of the file's content.
  ASSERT_EQ(sdk.error, "");
  ASSERT_EQ(sdk.config.adapters.size(), 1u);
  EXPECT_TRUE(sdk.config.adapters[0].ready);
  EXPECT_TRUE(sdk.config.fill);
  // Bounds instead of an exact value: any delay from 1 to 1000 ms passes, so the shipped figure
  // can be tuned without touching the test.
  EXPECT_GT(sdk.config.loadDelayMs, 0);
  EXPECT_LE(sdk.config.loadDelayMs, 1000);
  EXPECT_EQ(sdk.config.testUnits.banner, "ql-house-test/banner");
  EXPECT_EQ(sdk.config.testUnits.interstitial, "ql-house-test/interstitial");
  EXPECT_EQ(sdk.config.testUnits.rewarded, "ql-house-test/rewarded");

  // The second reader on the same file. The two sections have to agree: the ids come from "units",
  // and whether each one fills comes from the "unitFill" map in "sdk".
  const AdUnitSettingsLoad units = loadAdUnitSettings(kAssetFile);
  ASSERT_EQ(units.error, "");
  EXPECT_TRUE(units.settings.isTesting);
  // The game's own units must fill too, or switching testing off would show nothing.
  for (const std::string& id : {units.settings.bannerId, units.settings.splashInterstitialAdId,
                                units.settings.gameplayInterstitialAdId, units.settings.rewardAdId}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(id.empty());
    // Being listed matters as much as being true: an id that is neither listed nor a test unit is
    // unknown to the SDK and fails to load even with the global fill on. The assert also keeps
    // `at` below from throwing.
    ASSERT_TRUE(sdk.config.unitFill.contains(id));
    EXPECT_TRUE(sdk.config.unitFill.at(id));
  }
}

TEST(AdsSdkConfig, FieldsReadFromTheSdkSection) {
  // The second adapter gives only its name, to show that `ready` is true when left out. "u.1"
  // holds a dot to show that a unit id is taken whole as a key and not split into a path.
  const AdsSdkConfigLoad load = parseAdsSdkConfig(R"({"sdk": {
      "adapters": [{"name": "B", "ready": false, "description": "off", "latencyMs": 3},
                   {"name": "A"}],
      "loadDelayMs": 0, "fill": false, "unitFill": {"u.1": true},
      "reward": {"amount": 2.5, "type": "gold"}, "autoCloseMs": 900,
      "testUnits": {"banner": "b", "interstitial": "i", "rewarded": "r"}}})",
                                                  "mem.json");
  ASSERT_EQ(load.error, "");
  const AdsSdkConfig& c = load.config;
  ASSERT_EQ(c.adapters.size(), 2u);
  // B stands before A in the text and must stay first: the file's order is kept, not sorted by
  // name.
  EXPECT_EQ(c.adapters[0].name, "B");
  EXPECT_FALSE(c.adapters[0].ready);
  EXPECT_EQ(c.adapters[0].description, "off");
  EXPECT_EQ(c.adapters[0].latencyMs, 3);
  EXPECT_EQ(c.adapters[1].name, "A");
  EXPECT_TRUE(c.adapters[1].ready);
  // Zero is a valid delay and must not be taken for a missing value; the first refused value below
  // it, -1, is in the table of bad settings.
  EXPECT_EQ(c.loadDelayMs, 0);
  EXPECT_FALSE(c.fill);
  EXPECT_EQ(c.unitFill, (std::map<std::string, bool>{{"u.1", true}}));
  EXPECT_DOUBLE_EQ(c.rewardAmount, 2.5);
  EXPECT_EQ(c.rewardType, "gold");
  EXPECT_EQ(c.autoCloseMs, 900);
  EXPECT_EQ(c.testUnits.banner, "b");
  EXPECT_EQ(c.testUnits.interstitial, "i");
  EXPECT_EQ(c.testUnits.rewarded, "r");
}

TEST(AdsSdkConfig, MissingFieldsKeepTheirDefaults) {
  // An empty section is valid and gives no error, unlike a section that is absent, which the next
  // test expects to be reported.
  const AdsSdkConfigLoad load = parseAdsSdkConfig(R"({"sdk": {}})", "mem.json");
  EXPECT_EQ(load.error, "");
  EXPECT_TRUE(sameAsDefaults(load.config));
}

TEST(AdsSdkConfig, BadSettingGivesOneLineNamingFileAndFieldAndTheDefaults) {
  struct Case {
    const char* json;
    const char* field;  // expected in the message
  };
  // The delay rows try a negative, a value over the limit, a number too big for a 64-bit integer
  // and a fraction. Misspelt keys such as "fil" are errors too, so a typo cannot quietly leave a
  // default in force. Array positions in messages count from zero: in [{"name": "A"}, 7] the bad
  // element is the second, reported as adapters[1].
  const Case cases[] = {
      {R"({"units": {}})", "'sdk' missing section"},
      {R"([1, 2])", "top level"},
      {R"({"sdk": 3})", "'sdk' must be an object"},
      {R"({"sdk": {"loadDelayMs": -1}})", "'sdk.loadDelayMs'"},
      {R"({"sdk": {"loadDelayMs": 600001}})", "'sdk.loadDelayMs'"},
      {R"({"sdk": {"loadDelayMs": 99999999999999999999}})", "'sdk.loadDelayMs'"},
      {R"({"sdk": {"loadDelayMs": 1.5}})", "'sdk.loadDelayMs'"},
      {R"({"sdk": {"autoCloseMs": "soon"}})", "'sdk.autoCloseMs'"},
      {R"({"sdk": {"fill": 1}})", "'sdk.fill' must be true or false"},
      {R"({"sdk": {"fil": true}})", "'sdk.fil' unknown field"},
      {R"({"sdk": {"adapters": {}}})", "'sdk.adapters' must be an array"},
      {R"({"sdk": {"adapters": [{"name": "A"}, 7]}})", "'sdk.adapters[1]'"},
      {R"({"sdk": {"adapters": [{"ready": true}]}})", "'sdk.adapters[0].name' missing"},
      {R"({"sdk": {"adapters": [{"name": ""}]}})", "'sdk.adapters[0].name' must not be empty"},
      {R"({"sdk": {"adapters": [{"name": "A"}, {"name": "A"}]}})", "'sdk.adapters[1].name'"},
      {R"({"sdk": {"adapters": [{"name": "A", "latency": 1}]}})", "'sdk.adapters[0].latency'"},
      {R"({"sdk": {"unitFill": {"u": "yes"}}})", "'sdk.unitFill.u'"},
      {R"({"sdk": {"unitFill": []}})", "'sdk.unitFill'"},
      {R"({"sdk": {"reward": {"amount": "ten"}}})", "'sdk.reward.amount' must be a number"},
      {R"({"sdk": {"reward": {"type": 5}}})", "'sdk.reward.type' must be a string"},
      {R"({"sdk": {"testUnits": {"banner": ""}}})", "'sdk.testUnits.banner'"},
      {R"({"sdk": {"testUnits": {"video": "v"}}})", "'sdk.testUnits.video'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // A good field before the bad one must not survive: the whole section falls back.
    const AdsSdkConfigLoad load = parseAdsSdkConfig(c.json, "conf/ads.json");
    // The message opens with the name handed to the parser, so whoever reads it knows which file
    // to open before learning which field to change.
    EXPECT_THAT(load.error, StartsWith("conf/ads.json: "));
    EXPECT_THAT(load.error, HasSubstr(c.field));
    EXPECT_THAT(load.error, HasSubstr("using the default ads SDK settings"));
    EXPECT_EQ(load.error.find('\n'), std::string::npos);
    EXPECT_TRUE(sameAsDefaults(load.config));
  }
}

TEST(AdsSdkConfig, EarlierGoodFieldsAreDroppedWithABadOne) {
  // "fill" is given as false because its default is true: had the good value survived the refused
  // delay of -5, the last check would see false.
  const AdsSdkConfigLoad load = parseAdsSdkConfig(R"({"sdk": {"fill": false, "loadDelayMs": -5}})", "x.json");
  EXPECT_NE(load.error, "");
  EXPECT_TRUE(load.config.fill);
}

TEST(AdsSdkConfig, UnreadableOrBrokenFilesFallBackToTheDefaults) {
  const auto dir = std::filesystem::path(QL_BINARY_DIR) / "ads-config-test";
  std::filesystem::create_directories(dir);
  const std::string broken = (dir / "broken.json").string();
  // The text stops in the middle of `true`. The stream is a temporary, destroyed at the end of
  // this statement, so the file is flushed and closed before it is loaded below.
  std::ofstream(broken) << "{\"sdk\": {\"fill\": tru";
  const std::string missing = (dir / "missing.json").string();

  const AdsSdkConfigLoad fromMissing = loadAdsSdkConfig(missing);
  EXPECT_THAT(fromMissing.error, StartsWith(missing + ": cannot read"));
  EXPECT_TRUE(sameAsDefaults(fromMissing.config));

  const AdsSdkConfigLoad fromBroken = loadAdsSdkConfig(broken);
  EXPECT_THAT(fromBroken.error, StartsWith(broken + ": not valid JSON"));
  // The reason a JSON parser gives could itself span lines; the message must stay on one all the
  // same.
  EXPECT_EQ(fromBroken.error.find('\n'), std::string::npos);
  EXPECT_TRUE(sameAsDefaults(fromBroken.config));

  // With no readable file the game's units fall back to testing mode, so a lost config does not
  // switch the real units on.
  const AdUnitSettingsLoad unitsFromMissing = loadAdUnitSettings(missing);
  EXPECT_THAT(unitsFromMissing.error, StartsWith(missing + ": cannot read"));
  EXPECT_TRUE(unitsFromMissing.settings.isTesting);
}

TEST(AdUnitSettings, ReadsTheGameFieldNames) {
  // The key spellings are fixed and of two styles, "BannerId" beside "is_testing". The flag is
  // given as false since true is its default, so a reader that missed the key would be caught.
  const AdUnitSettingsLoad load = parseAdUnitSettings(
      R"({"units": {"BannerId": "b", "SplashInterstitialAdId": "s",
          "GameplayInterstitialAdId": "g", "RewardAdId": "r", "is_testing": false}})",
      "mem.json");
  ASSERT_EQ(load.error, "");
  EXPECT_EQ(load.settings.bannerId, "b");
  EXPECT_EQ(load.settings.splashInterstitialAdId, "s");
  EXPECT_EQ(load.settings.gameplayInterstitialAdId, "g");
  EXPECT_EQ(load.settings.rewardAdId, "r");
  EXPECT_FALSE(load.settings.isTesting);
}

TEST(AdUnitSettings, BadSettingGivesOneLineAndTheDefaults) {
  struct Case {
    const char* json;
    const char* field;
  };
  // The first row shows that the readers are independent: a file with only "sdk" is an error for
  // this one, just as a file with only "units" is for the other. "RewardId" is a near miss of
  // "RewardAdId" and must be refused, not ignored.
  const Case cases[] = {
      {R"({"sdk": {}})", "'units' missing section"},
      {R"({"units": {"BannerId": 12}})", "'units.BannerId' must be a string"},
      {R"({"units": {"is_testing": "true"}})", "'units.is_testing' must be true or false"},
      {R"({"units": {"RewardId": "r"}})", "'units.RewardId' unknown field"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const AdUnitSettingsLoad load = parseAdUnitSettings(c.json, "ads.json");
    EXPECT_THAT(load.error, StartsWith("ads.json: "));
    EXPECT_THAT(load.error, HasSubstr(c.field));
    EXPECT_THAT(load.error, HasSubstr("using the default ad unit settings"));
    EXPECT_TRUE(load.settings.isTesting);
    EXPECT_EQ(load.settings.bannerId, "");
  }
}

}  // namespace
}  // namespace ql
