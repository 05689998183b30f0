// The day/night globe: our shader sources pass the reference compiler and the driver, the tile
// textures are cut as documented, the light direction reaches the picture, and a second night
// view after releasing the first initialises again.
#include "GlTestContext.h"

#include "../../TestFolders.h"
#include "gl/CG3D_NightGlobe.h"
#include "gl/CGL_NGO_Shader.h"
#include "util/CDataRect.h"

#include <GL/glu.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <vector>

namespace {

const std::string kVert = testtools::sourcePath("globe/gl/shaders/nighttime.vert").toStdString();
const std::string kFrag = testtools::sourcePath("globe/gl/shaders/nighttime.frag").toStdString();

// A plain 24-bit image of one colour; the buffer lives in the vector.
struct SImage
{
    std::vector<unsigned char> pixels;
    CDataRect rect;
    SImage(int w, int h, unsigned char r, unsigned char g, unsigned char b)
        : pixels(size_t(w) * h * 3)
    {
        for (size_t i = 0; i < pixels.size(); i += 3) {
            pixels[i] = r;
            pixels[i + 1] = g;
            pixels[i + 2] = b;
        }
        rect.mData = pixels.data();
        rect.mWidth = w;
        rect.mHeight = h;
        rect.mBits = 24;
    }
    ~SImage() { rect.mData = nullptr; }
};

} // namespace

class TestNightGlobe : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void lightBeforeInitStaysPut();
    void shadersPassReferenceCompiler();
    void splitTexturesDropTheRest_data();
    void splitTexturesDropTheRest();
    void missingFragmentFileReported();
    void boundTextureKeepsOneSampleInSoftware();
    void initTwiceAfterRelease();
    void lightSplitsDayAndNight();
    void nightTimeTurnsLight();
    void sunStandsOverTheNoonLongitude_data();
    void sunStandsOverTheNoonLongitude();
    void tileCorners();

private:
    GlTestContext mGl;
    QTemporaryDir mDir;
};

void TestNightGlobe::initTestCase()
{
    QVERIFY(mDir.isValid());
    if (!mGl.Create(256, 256))
        QSKIP(qPrintable(mGl.Error()));
}

void TestNightGlobe::cleanup()
{
    CG3D_NightGlobe().ReleaseShader();
}

void TestNightGlobe::lightBeforeInitStaysPut()
{
    CG3D_NightGlobe globe;
    QCOMPARE(globe.mLight.x, 10000.0f);
    globe.SetNightTime(90);
    QCOMPARE(globe.mLight.x, 10000.0f);
    QCOMPARE(globe.mLight.y, 0.0f);
}

void TestNightGlobe::shadersPassReferenceCompiler()
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("glslangValidator"));
    QVERIFY2(!validator.isEmpty(), "glslangValidator (glslang-tools) is not installed");
    QProcess p;
    p.start(validator, {QString::fromStdString(kVert), QString::fromStdString(kFrag)});
    QVERIFY(p.waitForFinished(30000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardOutput().constData());
}

void TestNightGlobe::splitTexturesDropTheRest_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("2000 x 1000") << 2000 << 1000;
    QTest::newRow("2005 x 1003") << 2005 << 1003;
}

void TestNightGlobe::splitTexturesDropTheRest()
{
    QFETCH(int, width);
    QFETCH(int, height);
    SImage image(width, height, 10, 20, 30);
    unsigned *names = CG3D_NightGlobe::CreateSplitTextures(&image.rect, 10, 5);
    QVERIFY(names);
    for (int i = 0; i < 50; ++i) {
        QVERIFY(glIsTexture(names[i]));
        glBindTexture(GL_TEXTURE_2D, names[i]);
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        QCOMPARE(w, 200);
        QCOMPARE(h, 200);
    }
    glDeleteTextures(50, names);
    delete[] names;
    QVERIFY(!CG3D_NightGlobe::CreateSplitTextures(nullptr, 10, 5));
}

// The night view's start sets the largest anisotropy on whatever texture is bound (a globe
// tile, say); on a software renderer that made the tile's frames take seconds.
void TestNightGlobe::boundTextureKeepsOneSampleInSoftware()
{
    if (!GLEW_EXT_texture_filter_anisotropic)
        QSKIP("the driver has no anisotropic filtering");
    const QByteArray renderer(reinterpret_cast<const char *>(glGetString(GL_RENDERER)));
    if (!renderer.contains("llvmpipe") && !renderer.contains("softpipe"))
        QSKIP("not a software renderer");
    GLuint tile = 0;
    glGenTextures(1, &tile);
    glBindTexture(GL_TEXTURE_2D, tile);
    SImage day(100, 50, 255, 0, 0), night(100, 50, 0, 0, 255);
    CG3D_NightGlobe globe;
    globe.SetShaderFiles(kVert.c_str(), kFrag.c_str());
    QVERIFY(globe.Init(&day.rect, &night.rect, nullptr));
    glBindTexture(GL_TEXTURE_2D, tile);
    float anisotropy = 0;
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
    glDeleteTextures(1, &tile);
    QCOMPARE(anisotropy, 1.0f);
}

void TestNightGlobe::missingFragmentFileReported()
{
    const std::string missing = mDir.filePath("none.frag").toStdString();
    CG3D_NightGlobe globe;
    globe.SetShaderFiles(kVert.c_str(), missing.c_str());
    SImage day(100, 50, 255, 0, 0);
    QVERIFY(!globe.Init(&day.rect, &day.rect, nullptr));
    const std::string message = globe.GetShaderMessage();
    QCOMPARE(QString::fromStdString(message).trimmed(),
        QString::fromStdString("***** Frag program file error:" + missing));
}

void TestNightGlobe::initTwiceAfterRelease()
{
    SImage day(100, 50, 255, 0, 0), night(100, 50, 0, 0, 255);
    const std::string logs = mDir.path().toStdString();
    CG3D_NightGlobe first;
    first.SetShaderFiles(kVert.c_str(), kFrag.c_str());
    QVERIFY2(first.Init(&day.rect, &night.rect, logs.c_str()), first.GetShaderMessage().c_str());
    QVERIFY(QString::fromStdString(first.GetShaderMessage()).contains("Program OK"));
    QVERIFY(QFile::exists(mDir.filePath("ShaderInfoLog.txt")));
    // Without releasing, the shader of the first view is kept.
    CG3D_NightGlobe again;
    again.SetShaderFiles(kVert.c_str(), kFrag.c_str());
    QVERIFY(!again.Init(&day.rect, &night.rect, nullptr));
    // Closing the view releases it fully; the next view builds a working one.
    first.ReleaseShader();
    CG3D_NightGlobe second;
    second.SetShaderFiles(kVert.c_str(), kFrag.c_str());
    QVERIFY2(second.Init(&day.rect, &night.rect, nullptr), second.GetShaderMessage().c_str());
    GLint linked = 0;
    glGetProgramiv(CG3D_NightGlobe::Shader()->mProgram, GL_LINK_STATUS, &linked);
    QCOMPARE(linked, GL_TRUE);
}

namespace {

// Colour on the globe at object direction (cos a, 0, sin a), only for directions that face
// the camera (the globe is turned by 36 degrees about y when drawn).
bool sampleAt(GlTestContext &gl, double aDeg, std::array<int, 4> *colour)
{
    const double a = aDeg * M_PI / 180;
    const double x = std::cos(a), z = std::sin(a);
    const double t = 36 * M_PI / 180;
    const double worldZ = -x * std::sin(t) + z * std::cos(t);
    if (worldZ > -0.5)
        return false;
    glPushMatrix();
    glRotatef(36, 0, 1, 0);
    double wx, wy;
    gl.Project(25 * x, 0, 25 * z, &wx, &wy);
    glPopMatrix();
    *colour = gl.Pixel(int(wx), int(wy));
    return true;
}

} // namespace

void TestNightGlobe::lightSplitsDayAndNight()
{
    SImage day(100, 50, 255, 0, 0), night(100, 50, 0, 0, 255);
    CG3D_NightGlobe globe;
    globe.SetShaderFiles(kVert.c_str(), kFrag.c_str());
    QVERIFY(globe.Init(&day.rect, &night.rect, nullptr));
    mGl.Perspective(45, -90);
    globe.Draw();
    int lit = 0, dark = 0;
    for (int a = 0; a < 360; a += 5) {
        std::array<int, 4> c;
        if (!sampleAt(mGl, a, &c))
            continue;
        const double light = std::cos(a * M_PI / 180); // light along +x of the globe
        if (light > 0.3) {
            QVERIFY2(c[0] > 100 && c[2] < 10,
                qPrintable(QStringLiteral("%1: %2 %3").arg(a).arg(c[0]).arg(c[2])));
            ++lit;
        } else if (light < -0.2) {
            QVERIFY2(c[2] > 240 && c[0] < 10,
                qPrintable(QStringLiteral("%1: %2 %3").arg(a).arg(c[0]).arg(c[2])));
            ++dark;
        }
    }
    QVERIFY(lit > 0 && dark > 0);
    // The earth axis is drawn after the globe, beyond the north pole.
    double wx, wy;
    mGl.Project(0, 28, 0, &wx, &wy);
    const auto axis = mGl.Pixel(int(wx), int(wy));
    QCOMPARE(axis[0], 0);
    QVERIFY2(axis[2] > 240 && axis[1] > 100,
        qPrintable(QStringLiteral("%1 %2").arg(axis[1]).arg(axis[2])));
}

void TestNightGlobe::nightTimeTurnsLight()
{
    SImage day(100, 50, 255, 0, 0), night(100, 50, 0, 0, 255);
    CG3D_NightGlobe globe;
    globe.SetShaderFiles(kVert.c_str(), kFrag.c_str());
    QVERIFY(globe.Init(&day.rect, &night.rect, nullptr));
    globe.SetNightTime(90);
    QVERIFY(std::fabs(globe.mLight.x) < 0.01f);
    QVERIFY(std::fabs(globe.mLight.y - 10000) < 0.01f);
    globe.SetNightTime(180); // the sun behind: the former day side goes dark
    mGl.Perspective(45, -90);
    globe.Draw();
    int checked = 0;
    for (int a = -60; a <= 60; a += 10) {
        std::array<int, 4> c;
        if (!sampleAt(mGl, a, &c) || std::cos(a * M_PI / 180) < 0.3)
            continue;
        QVERIFY2(c[2] > 240 && c[0] < 10, qPrintable(QStringLiteral("%1 %2").arg(c[0]).arg(c[2])));
        ++checked;
    }
    QVERIFY(checked > 0);
}

// The light and the pictures lie where the engine's globe has its places (the context's
// GlobePixel): the sun over the noon longitude at the declination of the season, the night
// picture's columns at their longitudes. The camera looks at longitude -90 on the equator, or
// tilted towards a pole (away from the meridian that the earth axis covers beyond the pole).
void TestNightGlobe::sunStandsOverTheNoonLongitude_data()
{
    QTest::addColumn<float>("noon");
    QTest::addColumn<float>("declination");
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("lat");
    QTest::addColumn<bool>("lit");
    QTest::addColumn<float>("tilt");
    QTest::newRow("under the sun") << -90.0f << 0.0f << -90.0 << 0.0 << true << 0.0f;
    QTest::newRow("30 degrees east of noon") << -90.0f << 0.0f << -60.0 << 0.0 << true << 0.0f;
    QTest::newRow("midnight") << 90.0f << 0.0f << -90.0 << 0.0 << false << 0.0f;
    QTest::newRow("noon 60 degrees east") << -30.0f << 0.0f << -90.0 << 0.0 << true << 0.0f;
    QTest::newRow("120 degrees west of noon") << -30.0f << 0.0f << -150.0 << 0.0 << false << 0.0f;
    QTest::newRow("noon at 0, 60 west") << 0.0f << 0.0f << -60.0 << 0.0 << true << 0.0f;
    QTest::newRow("noon at 0, 150 west") << 0.0f << 0.0f << -150.0 << 0.0 << false << 0.0f;
    QTest::newRow("summer: north polar day")
        << -120.0f << 23.44f << -120.0 << 80.0 << true << -60.0f;
    QTest::newRow("summer: south polar night")
        << -120.0f << 23.44f << -120.0 << -80.0 << false << 60.0f;
    QTest::newRow("winter: north polar night")
        << -120.0f << -23.44f << -120.0 << 80.0 << false << -60.0f;
    QTest::newRow("winter: south polar day")
        << -120.0f << -23.44f << -120.0 << -80.0 << true << 60.0f;
}

void TestNightGlobe::sunStandsOverTheNoonLongitude()
{
    QFETCH(float, noon);
    QFETCH(float, declination);
    QFETCH(double, lon);
    QFETCH(double, lat);
    QFETCH(bool, lit);
    QFETCH(float, tilt);
    // By day plain red; by night the green of each column counts its longitude.
    SImage day(360, 180, 255, 0, 0), night(360, 180, 0, 0, 255);
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 360; ++x)
            night.pixels[(size_t(y) * 360 + x) * 3 + 1] = (unsigned char)(x * 255 / 359);
    CG3D_NightGlobe globe;
    globe.SetShaderFiles(kVert.c_str(), kFrag.c_str());
    QVERIFY(globe.Init(&day.rect, &night.rect, nullptr));
    // The sun of the summer solstice over the tropic, turned by the season to the declination.
    const float tropic = float(23.44 * M_PI / 180);
    globe.SetSunAndLight(10000 * std::cos(tropic), 10000 * std::sin(tropic), 0);
    globe.SetNightTime(declination - 23.44f);
    globe.SetNoonLongitude(noon);
    mGl.Perspective(45, -90);
    glRotatef(tilt, 1, 0, 0);
    globe.Draw();
    const auto c = mGl.GlobePixel(lon, lat);
    const QString seen = QStringLiteral("%1 %2 %3").arg(c[0]).arg(c[1]).arg(c[2]);
    if (lit) {
        QVERIFY2(c[0] > 100 && c[2] < 10, qPrintable(seen));
    } else {
        QVERIFY2(c[2] > 240 && c[0] < 10, qPrintable(seen));
        QVERIFY2(std::abs(c[1] - (lon + 180) * 255 / 360) < 8, qPrintable(seen));
    }
}

void TestNightGlobe::tileCorners()
{
    CGL_NGO_TiledSphere sphere;
    sphere.SetTiles(nullptr, nullptr, 10, 5);
    float lon, lat, w, h;
    sphere.GetTileCorner(0, &lon, &lat, &w, &h);
    QCOMPARE(lon, -180.0f);
    QCOMPARE(lat, 90.0f);
    QCOMPARE(h, 36.0f);
    sphere.GetTileCorner(49, &lon, &lat, &w, &h);
    QCOMPARE(lat - h, -90.0f);
}

QTEST_MAIN(TestNightGlobe)
#include "tst_nightglobe.moc"
