// The software renderer's surface with geometry far larger than the canvas.
#include <gtest/gtest.h>

#include "engine/render/Canvas.h"

namespace {

using namespace eng;

int coveredPixels(const Canvas& canvas) {
    int n = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) n += canvas.getPixel(x, y).a != 0;
    }
    return n;
}

// Nested designer scales (up to 10 000 each) over big content sizes give boxes far beyond the range of a
// pixel index; a box that covers the whole canvas must fill it, one wholly off the canvas must draw nothing.
TEST(RenderFarGeometry, HugeBoxesAndPolygonsClipToTheCanvas) {
    struct Case {
        const char* name;
        AffineTransform place;
        Rect box;
        int covered;
    };
    const Case cases[] = {
        {"covering box", AffineTransform::scaling(1e7f, 1e7f), Rect(-1000, -1000, 2000, 2000), 16 * 8},
        {"covering turned box", AffineTransform::scaling(1e8f, 1e8f) * AffineTransform::rotation(30),
         Rect(-1000, -1000, 2000, 2000), 16 * 8},
        {"box far to the right", AffineTransform::scaling(1e7f, 1e7f), Rect(1000, -1000, 2000, 2000), 0},
        {"box far below", AffineTransform::scaling(1e7f, 1e7f), Rect(-1000, -3000, 2000, 2000), 0},
    };
    Paint paint;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas rect(16, 8);
        rect.fillRect(c.place, c.box, paint);
        EXPECT_EQ(coveredPixels(rect), c.covered);
        Canvas polygon(16, 8);
        polygon.fillPolygon(c.place,
                            {c.box.origin, Vec2(c.box.getMaxX(), c.box.getMinY()),
                             Vec2(c.box.getMaxX(), c.box.getMaxY()), Vec2(c.box.getMinX(), c.box.getMaxY())},
                            paint);
        EXPECT_EQ(coveredPixels(polygon), c.covered);
    }
}

}  // namespace
