/*
 * Checks how the KivTexture factories turn a size and a scale into pixels, and when they refuse
 * their input. Each texture is built through a static factory, then judged by its size, its native
 * pixel size and single pixels of its source surface. The content scale is one static value shared
 * by the whole process, so the test that changes it sets it back to 1.0 at its end.
 */
#include <gtest/gtest.h>

#include "app/assets/KivTexture.hpp"
#include "platform/display/DisplayTestSupport.hpp"
#include "platform/display/Texture.hpp"

namespace quorvale {
namespace {

using platform::testing::makeSurface;
using platform::testing::pixelAt;

TEST(KivTexture, FromBitmapDataCopiesThePictureAtItsScale) {
    SDL_Surface* picture = makeSurface(10, 6, 0xFF112233);
    auto texture = KivTexture::fromBitmapData(picture, true, false, 2.0);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 5);
    EXPECT_EQ(texture->height(), 3);
    EXPECT_EQ(texture->nativeWidth(), 10);
    // The texture has its own copy: the caller's picture can change or go.
    platform::testing::fillRect(picture, 0, 0, 10, 6, 0xFFFFFFFF);
    SDL_FreeSurface(picture);
    // The point (3, 3) is counted in pixels, so it lies inside the 10 by 6 picture although the
    // texture's own height is 3.
    EXPECT_EQ(pixelAt(texture->source()->surface(), 3, 3), 0xFF112233u);
    EXPECT_EQ(KivTexture::fromBitmapData(nullptr), nullptr);
}

TEST(KivTexture, ColourAndEmptyTexturesTakeTheContentScaleWhenNoneIsGiven) {
    auto red = KivTexture::fromColor(4, 3, 0x80FF0000, false, 2.0);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->nativeWidth(), 8);
    EXPECT_EQ(red->nativeHeight(), 6);
    EXPECT_EQ(pixelAt(red->source()->surface(), 1, 1) >> 24, 0x80u);

    struct Case {
        double width, height, scale;
        int pixelsWide, pixelsHigh;
    };
    KivTexture::setContentScaleFactor(2.0);
    // 10.7 at scale 2 is 21.4 and gives 21 pixels; a scale of -1 takes the content scale and gives
    // the same. 0.2 still gives one pixel, not none.
    for (const Case& c : {Case{10.7, 5.2, 2.0, 21, 10}, Case{10.7, 5.2, -1.0, 21, 10}, Case{3, 3, 1.0, 3, 3},
                          Case{0.2, 0.2, 1.0, 1, 1}}) {
        auto texture = KivTexture::empty(c.width, c.height, true, false, false, c.scale);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->nativeWidth(), c.pixelsWide) << c.width << "@" << c.scale;
        EXPECT_EQ(texture->nativeHeight(), c.pixelsHigh) << c.height << "@" << c.scale;
        EXPECT_EQ(texture->scale(), c.scale > 0 ? c.scale : 2.0);
        EXPECT_EQ(pixelAt(texture->source()->surface(), 0, 0) >> 24, 0u);
    }
    EXPECT_EQ(KivTexture::fromColor(2, 2)->scale(), 2.0);
    KivTexture::setContentScaleFactor(1.0);
}

TEST(KivTexture, AtfDataIsRejectedWithAReason) {
    bool called = false;
    std::string why;
    // The length is passed because a plain C string would end at the first zero byte, after three
    // characters.
    EXPECT_EQ(KivTexture::fromAtfData(
                  std::string("ATF\0\0\0", 6), 1, true, [&called](KivTexture::TexturePtr) { called = true; }, &why),
              nullptr);
    EXPECT_NE(why.find("not supported"), std::string::npos) << why;
    EXPECT_FALSE(called);
    EXPECT_EQ(KivTexture::fromAtfData("PNG?", 1, true, {}, &why), nullptr);
    EXPECT_NE(why.find("not ATF"), std::string::npos) << why;
}

}  // namespace
}  // namespace quorvale
