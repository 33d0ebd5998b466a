#include <gtest/gtest.h>

#include <string>

#include "platform/render/DrawBatcher.h"
#include "platform/render/ShaderLibrary.h"

namespace ql {
namespace {

// A material's program keeps only what changes its picture.
TEST(ShaderLibrary, MeshFeaturesKeepWhatChangesThePicture) {
  constexpr unsigned kHard = kMeshShadows, kSoft = kMeshShadows | kMeshSoftShadows;
  struct Case {
    const char* what;
    TextureMapping mapping;
    bool textured, bumps, unlit, plain;
    unsigned shadows, expected;
  };
  const Case cases[] = {
      {"flat colour", TextureMapping::Box, false, false, false, false, kSoft, kSoft},
      {"bumps need a texture", TextureMapping::Box, false, true, false, false, 0, 0},
      {"box with bumps", TextureMapping::Box, true, true, false, false, kHard, kMeshBox | kMeshBumps | kHard},
      {"mesh uv has no tangents", TextureMapping::Uv, true, true, false, false, 0, kMeshUv},
      {"triplanar", TextureMapping::Triplanar, true, true, false, false, kSoft,
       kMeshTriplanar | kMeshBumps | kSoft},
      {"plain: one projection, no bumps or shadow", TextureMapping::Triplanar, true, true, false, true, kSoft,
       kMeshBox | kMeshPlain},
      {"unlit: no light at all", TextureMapping::Uv, true, false, true, false, kSoft, kMeshUv | kMeshUnlit},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShaderLibrary::meshFeatures(c.mapping, c.textured, c.bumps, c.unlit, c.plain, c.shadows),
              c.expected)
        << c.what;
}

TEST(ShaderLibrary, EachFeatureNamesItsDefine) {
  EXPECT_EQ(ShaderLibrary::defines(0), "");
  const std::string d = ShaderLibrary::defines(kMeshBox | kMeshShadows | kMeshSoftShadows);
  EXPECT_NE(d.find("#define QL_BOX 1\n"), std::string::npos);
  EXPECT_NE(d.find("#define QL_SHADOWS 1\n"), std::string::npos);
  EXPECT_NE(d.find("#define QL_SOFT_SHADOWS 1\n"), std::string::npos);
  EXPECT_EQ(d.find("QL_UV"), std::string::npos);
}

// A lamp reaches a thing when its range meets the thing's bounding sphere: just inside and
// just outside that distance, and only the first eight lamps count.
TEST(LightMask, LampsReachWhatTheirRangeMeets) {
  std::vector<PointLight> lamps;
  for (int i = 0; i < 9; ++i) lamps.push_back({{static_cast<float>(i) * 100, 0, 0}, {1, 1, 1, 1}, 1, 10});
  // 10 m of reach and 2 m of radius: 11.9 m away reaches, 12.1 m does not.
  EXPECT_EQ(lightMask(lamps, {11.9f, 0, 0}, 2), 1.0f);
  EXPECT_EQ(lightMask(lamps, {12.1f, 0, 0}, 2), 0.0f);
  EXPECT_EQ(lightMask(lamps, {150, 0, 0}, 45), 2.0f + 4.0f);
  EXPECT_EQ(lightMask(lamps, {800, 0, 0}, 1), 0.0f);  // the ninth lamp is past the list
  EXPECT_EQ(lightMask(lamps, {400, 0, 0}, 500), 255.0f);
}

}  // namespace
}  // namespace ql
