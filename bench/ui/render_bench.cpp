// Frames per second of the 3D view at the design size 1016 x 779 on whatever
// OpenGL the machine has (Mesa's software renderer here), for an empty scene
// and for 100 and 1,000 objects of every kind mixed. Needs a display.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <cmath>
#include <memory>

#include "model/realise.h"
#include "ui/fixed_scene.h"
#include "ui/renderer.h"

namespace {

using namespace geomira;
using namespace geomira::ui;

struct View {
  SilentFrontend silent;
  Workspace ws{&silent, Describer{}};
  FixedScene fixed = BuildFixedScene(ws.scene, *ws.targetCube, *ws.dummyCube1, ws.document.Objects());
};

// Objects of all seven kinds in turn (or of one kind), spread over the
// coordinate system.
void Populate(View& v, int count, int onlyKind = -1) {
  Workspace& ws = v.ws;
  for (int i = 0; i < count; ++i) {
    const float a = float(i) * 0.37f, r = 1 + float(i % 9) * 0.45f;
    const float x = r * std::cos(a), y = r * std::sin(a), z = float(i % 11) * 0.8f - 4;
    switch (onlyKind >= 0 ? onlyKind : i % 7) {
      case 0: NewPoint(ws, x, y, z); break;
      case 1: NewSegment(ws, x, y, z, -y, x, z * 0.5f); break;
      case 2: NewLine(ws, x, y, z, 1, float(i % 3), 0.5f); break;
      case 3: NewPlane(ws, float(i % 5) - 2, 1, 2, z); break;
      case 4: NewCircle(ws, x, y, z, 0, 1, 1, 0.8f); break;
      case 5: NewSphere(ws, x, y, z, 0.4f); break;
      case 6: {
        TObject& locus = ws.document.Create(ObjectKind::Locus);
        locus.visible = true;
        locus.polyline.lineWidth = 2;
        for (int k = 0; k <= 50; ++k) {
          const float t = float(k) / 50 * 6.2832f;
          locus.polyline.nodes.push_back(MathToScene({x + std::cos(t), y + std::sin(t), z + t * 0.1f}));
        }
        break;
      }
    }
  }
  ws.scene.camera.sceneScale = 1.1f * 1016 / 1160;
  CompensateSizes(ws, 1);
  RebuildTicks(v.fixed, ws.scene.camera, 1, 1);
}

void Run(benchmark::State& state, int count, bool multisampling, int onlyKind) {
  QSurfaceFormat format;
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  QOpenGLContext context;
  context.setFormat(format);
  QOffscreenSurface surface;
  if (!context.create()) {
    state.SkipWithError("no OpenGL");
    return;
  }
  surface.setFormat(context.format());
  surface.create();
  context.makeCurrent(&surface);
  {
    View view;
    Populate(view, count, onlyKind);
    QOpenGLFramebufferObject target(1016, 779, QOpenGLFramebufferObject::CombinedDepthStencil);
    SceneRenderer renderer;
    renderer.Initialize();
    // The first frame builds the meshes and the label textures: not timed.
    renderer.Render(view.ws.scene, 1016, 779, target.handle(), QColor(54, 54, 54), multisampling);
    context.functions()->glFinish();
    for (auto _ : state) {
      view.ws.scene.Advance(0.016);
      RebuildTicks(view.fixed, view.ws.scene.camera, 1, 1);
      renderer.Render(view.ws.scene, 1016, 779, target.handle(), QColor(54, 54, 54), multisampling);
      context.functions()->glFinish();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    renderer.Release();
  }
  context.doneCurrent();
}

void Frames(benchmark::State& state) {
  Run(state, static_cast<int>(state.range(0)), state.range(1) != 0, -1);
}

// 100 objects of one kind: 0 points, 1 segments, 2 lines, 3 planes, 4 circles,
// 5 spheres, 6 loci; without multisampling.
void FramesOfOneKind(benchmark::State& state) { Run(state, 100, false, static_cast<int>(state.range(0))); }

BENCHMARK(FramesOfOneKind)->DenseRange(0, 6)->ArgName("kind")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

BENCHMARK(Frames)
    ->ArgsProduct({{0, 100, 1000}, {0, 1}})
    ->ArgNames({"objects", "msaa"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
