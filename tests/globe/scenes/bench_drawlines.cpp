// bench_drawlines [rounds]: the drawing tool's line pass (DrawAllLines) over 200 free-hand
// lines of 500 points each, against the same vertices drawn as bare line strips from
// precomputed cartesian arrays. Runs under Xvfb (GL context). Lines end with the ratio of the
// medians of CPU time.
#include "GlTestContext.h"

#include "BenchTools.h"
#include "engine/CG3D_Engine.h"
#include "scenes/CGL_ToolDraw.h"

#include <QGuiApplication>

#include <cmath>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    const int lines = 200, points = 500, frames = 20;
    GlTestContext gl;
    if (!gl.Create(512, 512)) {
        std::fprintf(stderr, "%s\n", qPrintable(gl.Error()));
        return 1;
    }
    gl.Perspective(45, 80);
    CG3D_Engine engine;
    CGL_ToolDraw &tool = *engine.GetToolDraw();
    tool.SetMode(ETOOLMODE_PEN);
    const float colour[4] = {1, 0.5f, 0, 1};
    // Wavy strokes over one side of the globe, as a pen leaves them.
    for (int l = 0; l < lines; ++l) {
        tool.NewLine(*tool.AddStyle(colour, 2));
        for (int p = 0; p < points; ++p)
            tool.AddPoint(
                -60 + 120.0 * p / points, -60 + 0.6 * l + 2 * std::sin(p * 0.05), 100, true);
        tool.EndLine();
    }
    std::vector<std::vector<double>> bare;
    for (const auto &poly : tool.mPolygonList) {
        std::vector<double> xyz;
        for (const SPolyVertex &v : poly->mVertices) {
            double p[3];
            tool.GeoToXyz(v, 1.0f, p);
            xyz.insert(xyz.end(), p, p + 3);
        }
        bare.push_back(std::move(xyz));
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    const benchtools::SPairTimes t = benchtools::interleave(
        rounds, 1,
        [&] {
            return benchtools::timed([&] {
                for (int f = 0; f < frames; ++f)
                    tool.DrawAllLines(engine);
                glFinish();
            });
        },
        [&] {
            return benchtools::timed([&] {
                for (int f = 0; f < frames; ++f) {
                    glColor4fv(colour);
                    glLineWidth(2);
                    for (const std::vector<double> &xyz : bare) {
                        glVertexPointer(3, GL_DOUBLE, 0, xyz.data());
                        glDrawArrays(GL_LINE_STRIP, 0, GLsizei(xyz.size() / 3));
                    }
                }
                glFinish();
            });
        });
    benchtools::report("DrawAllLines, 200 x 500 points, 20 frames", "bare line strips", t);
    return 0;
}
