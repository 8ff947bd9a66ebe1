// The drawn pictures: exact sizes, real content and the files the build
// writes (scripts/write-previews.sh writes them out for looking at).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "resources/pictures.h"

namespace {

struct ButtonCase {
    const char* name;
    // A function, not a finished pixmap: the table below is built before main, and a QPixmap needs
    // the application object to exist.
    std::function<QPixmap()> draw;
    int width;
    int height;
    QColor backing;  // the colour of the button the picture sits on
};

// GoogleTest prints a failing parameter through this, so the report shows the picture's name
// instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const ButtonCase& c) {
    return os << c.name;
}

const QColor kFace(240, 240, 240);

// The order matters: the captioned-button test takes entries 4 and 5 by index. The names become
// parts of test names, so they must be unique and hold only letters, digits or underscores.
const ButtonCase kButtons[] = {
    {"sound", pictures::soundButton, 16, 21, kFace},
    {"openurl", pictures::openUrlButton, 21, 24, kFace},
    {"editurl", pictures::editUrlButton, 11, 28, kFace},
    {"clear", pictures::clearButton, 30, 31, kFace},
    {"load", pictures::loadButton, 104, 54, QColor(255, 128, 128)},
    {"save", pictures::saveButton, 101, 54, QColor(128, 255, 128)},
    {"apply", pictures::applyButton, 14, 14, QColor(128, 255, 128)},
    {"clearwriting", pictures::clearWritingButton, 14, 14, QColor(255, 128, 128)},
    {"defaultpath", pictures::defaultPathButton, 14, 14, kFace},
    {"soundtest", pictures::soundTestButton, 14, 14, QColor(255, 128, 0)},
};

// Brings a picture of whatever format to one with an alpha channel, so that the pixel checks read
// all pictures alike.
QImage argb(const QImage& img) {
    return img.convertToFormat(QImage::Format_ARGB32);
}

// The weights add up to 1, so a grey keeps its own value: kFace has luma 240. Alpha is ignored, so
// a see-through picture has to be laid over its backing before its luma means anything.
double luma(QRgb c) {
    return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c);
}

struct Census {
    // Transparent means alpha 0 and opaque means alpha 200 or more. The soft edge pixels between
    // count in neither, so the two need not add up to the area.
    int transparent = 0;
    int opaque = 0;
    int colours = 0;
};

Census census(const QImage& source) {
    const QImage img = argb(source);
    Census c;
    QSet<QRgb> seen;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = img.pixel(x, y);
            if (qAlpha(px) == 0) ++c.transparent;
            if (qAlpha(px) >= 200) ++c.opaque;
            // The alpha is part of the value, so one colour at two strengths of an edge counts as
            // two, and clear pixels count as a colour too.
            seen.insert(px);
        }
    }
    c.colours = static_cast<int>(seen.size());
    return c;
}

QImage over(const QImage& picture, const QColor& backing) {
    QImage out(picture.size(), QImage::Format_ARGB32);
    // The backing is opaque, so the result is opaque as well and shows the colours a user would
    // see on the button.
    out.fill(backing);
    QPainter p(&out);
    p.drawImage(0, 0, picture);
    return out;
}

// Darkest and lightest luma inside a rectangle of an opaque image.
std::pair<double, double> lumaRange(const QImage& img, const QRect& r) {
    // Starting at the opposite ends lets the first pixel set both values. An empty rectangle would
    // return {255, 0}, so callers pass rectangles with pixels in them, inside the image.
    double lo = 255, hi = 0;
    // QRect's bottom and right are the last row and column inside the rectangle, hence <= in both
    // loops.
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const double l = luma(img.pixel(x, y));
            lo = std::min(lo, l);
            hi = std::max(hi, l);
        }
    }
    return {lo, hi};
}

class ButtonPicture : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(ButtonPicture, HasItsExactSize) {
    const ButtonCase& c = GetParam();
    const QPixmap pm = c.draw();
    EXPECT_EQ(pm.width(), c.width);
    EXPECT_EQ(pm.height(), c.height);
    // With a ratio of 1 the pixel size checked above is also the size the picture takes up on the
    // button.
    EXPECT_DOUBLE_EQ(pm.devicePixelRatio(), 1.0);
}

TEST_P(ButtonPicture, IsDrawnOnATransparentGround) {
    const ButtonCase& c = GetParam();
    const QImage img = c.draw().toImage();
    ASSERT_TRUE(img.hasAlphaChannel());
    const int area = img.width() * img.height();
    const Census n = census(img);
    // The division is whole: the 16 by 21 sound picture has 336 pixels, so at least 34 must be
    // clear and at least 34 solid.
    EXPECT_GT(n.transparent, area / 10) << "the button colour should show round the symbol";
    EXPECT_GT(n.opaque, area / 10) << "too little is drawn";
    EXPECT_GT(n.colours, 12) << "a flat or nearly empty picture";
    // All four corners stay clear: nothing is drawn up to the edge as a box.
    for (QPoint corner : {QPoint(0, 0), QPoint(img.width() - 1, 0), QPoint(0, img.height() - 1),
                          QPoint(img.width() - 1, img.height() - 1)}) {
        // Less than 60 of 255 still lets a faint smoothed edge reach the corner.
        EXPECT_LT(qAlpha(argb(img).pixel(corner)), 60) << "corner " << corner.x() << "," << corner.y();
    }
}

TEST_P(ButtonPicture, StandsOutFromItsButtonColour) {
    const ButtonCase& c = GetParam();
    const QImage img = over(c.draw().toImage(), c.backing);
    // On the grey face, luma 240, a pixel must be darker than 150 to count, as white is only 15
    // away. On the light red of the load button, luma about 166, it must be darker than 76, since
    // white is again too near.
    const double ground = luma(c.backing.rgb());
    int strong = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (std::abs(luma(img.pixel(x, y)) - ground) > 90) ++strong;
    // One pixel in twenty: for the 16 by 21 picture 336 / 20 is 16, so at least 17 strong pixels
    // are needed.
    EXPECT_GT(strong, img.width() * img.height() / 20);
}

// The lambda names each test after its picture rather than after its place in the table.
INSTANTIATE_TEST_SUITE_P(Pictures, ButtonPicture, ::testing::ValuesIn(kButtons),
                         [](const auto& info) { return std::string(info.param.name); });

// The About window's pictures: exact sizes, opaque, and real drawing.
TEST(AboutPictures, HaveTheirSizesAndRealContent) {
    struct Case {
        const char* name;
        QImage img;
        QSize size;
    };
    const Case cases[] = {
        {"main", pictures::aboutPicture(), {299, 240}},
        {"older1", pictures::olderPicture1(), {123, 169}},
        {"older2", pictures::olderPicture2(), {113, 66}},
        {"flag", pictures::flagPicture(), {150, 88}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.img.size(), c.size);
        const Census n = census(c.img);
        // Equality here means that no pixel falls below alpha 200; the main picture needs all 299
        // * 240 = 71760.
        EXPECT_EQ(n.opaque, c.size.width() * c.size.height());
        EXPECT_GT(n.colours, 20) << "a flat picture";
        // The whole picture is measured, so the contrast may lie between far-apart parts.
        const auto [lo, hi] = lumaRange(argb(c.img), c.img.rect());
        EXPECT_GT(hi - lo, 100) << "no contrast";
    }
}

// The two captioned buttons carry their symbol on the left and the word on
// the right, so both halves hold drawing.
TEST(CaptionedButtons, SymbolLeftWordRight) {
    // Entries 4 and 5 are load and save, the two wide pictures.
    for (const ButtonCase& c : {kButtons[4], kButtons[5]}) {
        const QImage img = argb(c.draw().toImage());
        // The split is at column 40, not at the middle: the 104 pixel wide load picture has 40
        // columns for the symbol and 64 for the word.
        int left = 0, right = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qAlpha(img.pixel(x, y)) >= 200) ++(x < 40 ? left : right);
        EXPECT_GT(left, 150) << c.name;
        EXPECT_GT(right, 150) << c.name;
    }
}

TEST(WindowIcon, HoldsEverySizeOfTheClock) {
    const QIcon icon = pictures::windowIcon();
    QList<QSize> sizes = icon.availableSizes();
    // Sorted by width first, so the test does not depend on the order in which the icon lists its
    // sizes.
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    EXPECT_EQ(sizes, (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}}));
    for (int s : {16, 24, 32, 48, 64}) {
        SCOPED_TRACE(s);
        const QImage img = argb(icon.pixmap(s, s).toImage());
        // Asserted because the pixel positions below are taken from s and must lie inside the
        // image.
        ASSERT_EQ(img.size(), QSize(s, s));
        const Census n = census(img);
        EXPECT_GT(n.transparent, s * s / 10);
        // At size 16 there are 256 pixels: at least 129 must be solid and at least 26 clear.
        EXPECT_GT(n.opaque, s * s / 2);
        EXPECT_GT(n.colours, 12);
        EXPECT_EQ(qAlpha(img.pixel(0, s - 1)), 0);
        EXPECT_EQ(qAlpha(img.pixel(s / 2, s / 2)), 255);
    }
    EXPECT_TRUE(pictures::clockImage(0).isNull());
}

// The hands show nine o'clock: hour hand left of the centre, minute hand
// above it, and nothing to the right or below.
TEST(WindowIcon, HandsShowNineOClock) {
    // Size 16 is left out here; there the strips measured below would be a single pixel long.
    for (int s : {24, 32, 48, 64}) {
        SCOPED_TRACE(s);
        const QImage img = over(pictures::clockImage(s), Qt::white);
        // Positions are given on a 64 pixel grid with the clock's centre at (32, 36) and scaled
        // down by k.
        const double k = s / 64.0;
        const int cx = static_cast<int>(32 * k), cy = static_cast<int>(36 * k);
        // Each strip is two pixels wide and runs from near to far off the centre. At 64 that is 4
        // to 8, so the left strip covers columns 24 to 27; at 24 it is 2 to 3, one pixel long.
        // Rounding near up keeps the strip off the centre.
        const int near = static_cast<int>(std::ceil(4 * k)), far = static_cast<int>(8 * k);
        const QRect left(cx - far, cy - 1, far - near, 2), right(cx + near, cy - 1, far - near, 2);
        const QRect up(cx - 1, cy - far, 2, far - near), down(cx - 1, cy + near, 2, far - near);
        // The darkest pixel decides. One dark pixel is enough to find a hand on the left or above,
        // and one is enough to fail the strips on the right and below.
        EXPECT_LT(lumaRange(img, left).first, 90) << "no hour hand at nine";
        EXPECT_LT(lumaRange(img, up).first, 90) << "no minute hand at twelve";
        EXPECT_GT(lumaRange(img, right).first, 150) << "a hand points right";
        EXPECT_GT(lumaRange(img, down).first, 150) << "a hand points down";
    }
}

struct BackgroundCase {
    // The scheme goes to pictures::background. The mean limits are inclusive and are luma values
    // from 0 to 255.
    int scheme;
    const char* name;
    double minMean, maxMean;
    double maxDeviation;  // keeps the texture calm under board text
    // Selects the colour check: clearly green, or close to neutral.
    bool green;
};

std::ostream& operator<<(std::ostream& os, const BackgroundCase& c) {
    return os << c.name;
}

const BackgroundCase kBackgrounds[] = {
    {pictures::Regular, "regular", 230, 255, 6, false},
    {pictures::Matrix, "matrix", 3, 40, 15, true},
    {pictures::Custom, "custom", 190, 235, 6, false},
};

class Background : public ::testing::TestWithParam<BackgroundCase> {};

TEST_P(Background, IsACalmTextureOfTheSchemeColour) {
    const BackgroundCase& c = GetParam();
    const QImage img = pictures::background(c.scheme);
    ASSERT_EQ(img.size(), pictures::kBackgroundSize);
    EXPECT_FALSE(img.hasAlphaChannel());

    double sum = 0, sumSq = 0;
    // 64-bit totals, as a channel adds up to 255 per pixel and an int would overflow beyond about
    // 8.4 million pixels.
    qint64 red = 0, green = 0, blue = 0;
    QSet<QRgb> seen;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = img.pixel(x, y);
            const double l = luma(px);
            sum += l;
            sumSq += l * l;
            red += qRed(px);
            green += qGreen(px);
            blue += qBlue(px);
            seen.insert(px);
        }
    }
    const double n = double(img.width()) * img.height();
    // Deviation as the root of the mean square less the squared mean: half the pixels at 10 and
    // half at 14 give 148 - 144 = 4, so 2. The max guards against a tiny negative rounding result,
    // whose root would be NaN.
    const double mean = sum / n, deviation = std::sqrt(std::max(0.0, sumSq / n - mean * mean));
    EXPECT_GE(mean, c.minMean);
    EXPECT_LE(mean, c.maxMean);
    EXPECT_LE(deviation, c.maxDeviation);
    EXPECT_GT(deviation, 0.3) << "no texture at all";
    EXPECT_GT(seen.size(), 8);
    if (c.green) {
        // The sums cover the same pixels, so comparing them compares the average channels.
        EXPECT_GT(green, 2 * red);
        EXPECT_GT(green, 2 * blue);
    } else {
        // Dividing the difference of the sums by the pixel count gives the average gap between two
        // channels, which must stay under 12 of 255.
        EXPECT_LT(std::abs(red - green) / n, 12) << "should be near neutral";
        EXPECT_LT(std::abs(blue - green) / n, 12) << "should be near neutral";
    }
    // The same picture on every build.
    EXPECT_EQ(pictures::background(c.scheme), img);
}

TEST_P(Background, FollowsTheAskedSize) {
    const QImage img = pictures::background(GetParam().scheme, QSize(123, 45));
    EXPECT_EQ(img.size(), QSize(123, 45));
    // One zero side is enough to give a null image.
    EXPECT_TRUE(pictures::background(GetParam().scheme, QSize(0, 10)).isNull());
}

INSTANTIATE_TEST_SUITE_P(Pictures, Background, ::testing::ValuesIn(kBackgrounds),
                         [](const auto& info) { return std::string(info.param.name); });

// A number that is no scheme gives a null image instead of falling back to one of the three.
TEST(Background, UnknownSchemeIsNull) {
    EXPECT_TRUE(pictures::background(-1).isNull());
    EXPECT_TRUE(pictures::background(3).isNull());
}

// A file that cannot be opened reads as empty, so comparing it with expected content fails without
// a separate check.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void expectPictureFile(const QString& path, const QByteArray& format, QSize size) {
    SCOPED_TRACE(path.toStdString());
    QImageReader reader(path);
    // The format comes from the file's bytes, so a file with the wrong content for its extension
    // is noticed.
    reader.setDecideFormatFromContent(true);
    EXPECT_EQ(reader.format(), format);
    const QImage img = reader.read();
    ASSERT_FALSE(img.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(img.size(), size);
    if (format == "bmp") {
        EXPECT_TRUE(readAll(path).startsWith("BM"));
    }
}

// Relies on the order of pictureFileNames: the three backgrounds first, then the 64 pixel icon.
void expectWrittenSet(const QString& dir) {
    const QStringList names = pictures::pictureFileNames();
    expectPictureFile(dir + "/" + names[0], "bmp", pictures::kBackgroundSize);
    expectPictureFile(dir + "/" + names[1], "bmp", pictures::kBackgroundSize);
    expectPictureFile(dir + "/" + names[2], "bmp", pictures::kBackgroundSize);
    expectPictureFile(dir + "/" + names[3], "png", QSize(64, 64));
}

TEST(PictureFiles, WritesOnlyItsOwnFilesAndLeavesTheRest) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QDir dir(tmp.path());
    const QByteArray db = "SQLite format 3\0 pretend", wav = "RIFF....WAVE", note = "my own picture";
    // ASSERT_TRUE leaves just this lambda, not the test, and needs it to return nothing.
    auto put = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    put("chimewick.mdb", db);
    put("alarm.wav", wav);
    // Close in name to the written backgrounds but not one of them, so it must keep its bytes.
    put("background.bmp", note);
    put("backgroundregular.bmp", "stale");  // one of ours from an older build

    QString error;
    ASSERT_TRUE(pictures::writePictureFiles(tmp.path(), &error)) << error.toStdString();

    EXPECT_EQ(readAll(dir.filePath("chimewick.mdb")), db);
    EXPECT_EQ(readAll(dir.filePath("alarm.wav")), wav);
    EXPECT_EQ(readAll(dir.filePath("background.bmp")), note);
    QStringList expected = pictures::pictureFileNames();
    expected << "chimewick.mdb"
             << "alarm.wav"
             << "background.bmp";
    expected.sort();
    // Hidden files are listed too, so a temporary file with a leading dot would also be found.
    EXPECT_EQ(dir.entryList(QDir::Files | QDir::Hidden, QDir::Name), expected) << "left-over or extra files";
    expectWrittenSet(tmp.path());
    // The files hold the same pixels the program draws.
    EXPECT_EQ(QImage(dir.filePath("backgroundmatrix.bmp")).convertToFormat(QImage::Format_RGB32),
              pictures::background(pictures::Matrix));
}

TEST(PictureFiles, MakesAMissingFolderAndReportsAnUnwritableOne) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // Neither a nor b exists yet, so both levels have to be made.
    const QString nested = tmp.filePath("a/b");
    ASSERT_TRUE(pictures::writePictureFiles(nested));
    expectWrittenSet(nested);

    // A plain file stands where a folder is needed, which blocks the writing even for a user whom
    // permissions would not stop.
    const QString blocker = tmp.filePath("plainfile");
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QString error;
    EXPECT_FALSE(pictures::writePictureFiles(blocker + "/inside", &error));
    EXPECT_FALSE(error.isEmpty());
}

// The build runs mkpictures into the program folder.
TEST(PictureFiles, BuildWroteTheProgramFolderPictures) {
    // The folder comes from a compile-time definition, and the test needs the build to have
    // written its pictures there beforehand.
    expectWrittenSet(QStringLiteral(CHIMEWICK_APP_DIR));
}

}  // namespace
