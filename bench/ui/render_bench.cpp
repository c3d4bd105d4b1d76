// Frames per second of the 3D view at the design size 1016 x 779 on whatever
// OpenGL the machine has (Mesa's software renderer here): a lesson-size scene,
// 10, 100 and 1,000 mixed objects with and without planes, and the CPU time the
// idle program takes. Needs a display.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QEventLoop>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <memory>

#include "model/realise.h"
#include "ui/fixed_scene.h"
#include "ui/main_window.h"
#include "ui/renderer.h"

namespace {

using namespace geomira;
using namespace geomira::ui;

double Ms(const timeval& t) { return double(t.tv_sec) * 1000 + double(t.tv_usec) / 1000; }

struct View {
  SilentFrontend silent;
  Workspace ws{&silent, nullptr};
  FixedScene fixed = BuildFixedScene(ws.scene(), *ws.targetCube(), *ws.dummyCube1(), ws.sync().Objects());
};

void AddLocus(Workspace& ws, float x, float y, float z) {
  auto& locus = static_cast<TOrtsLinie&>(ws.document().Create(ObjectKind::Locus));
  for (int k = 0; k <= 50; ++k) {
    const float t = float(k) / 50 * 6.2832f;
    locus.Path.push_back({x + std::cos(t), y + std::sin(t), z + t * 0.1f});
  }
  ws.document().Changed(locus, Change::Place);
}

// Objects of all seven kinds in turn (planes left out when asked), spread over
// the coordinate system.
void Populate(View& v, int count, bool planes) {
  Workspace& ws = v.ws;
  const int kinds[] = {0, 1, 2, 3, 4, 5, 6};
  const int kindCount = planes ? 7 : 6;
  for (int i = 0; i < count; ++i) {
    const float a = float(i) * 0.37f, r = 1 + float(i % 9) * 0.45f;
    const float x = r * std::cos(a), y = r * std::sin(a), z = float(i % 11) * 0.8f - 4;
    int kind = kinds[i % kindCount];
    if (!planes && kind >= 3) ++kind;
    switch (kind) {
      case 0: NewPoint(ws, x, y, z); break;
      case 1: NewSegment(ws, x, y, z, -y, x, z * 0.5f); break;
      case 2: NewLine(ws, x, y, z, 1, float(i % 3), 0.5f); break;
      case 3: NewPlane(ws, float(i % 5) - 2, 1, 2, z); break;
      case 4: NewCircle(ws, x, y, z, 0, 1, 1, 0.8f); break;
      case 5: NewSphere(ws, x, y, z, 0.4f); break;
      case 6: AddLocus(ws, x, y, z); break;
    }
  }
}

// What a lesson shows: 20 points, 10 segments, 10 lines, 5 planes, 5 circles,
// 5 spheres and 5 intersections (three lines, two points).
void PopulateLesson(View& v) {
  Workspace& ws = v.ws;
  for (int i = 0; i < 20; ++i) NewPoint(ws, float(i % 5) - 2, float(i / 5) - 1.5f, float(i % 3));
  for (int i = 0; i < 10; ++i) NewSegment(ws, float(i % 5) - 2, -2, 0, 1, float(i % 4), 3);
  for (int i = 0; i < 10; ++i) NewLine(ws, 0, float(i) * 0.3f, 1, 1, float(i % 3) - 1, 0.5f);
  for (int i = 0; i < 5; ++i) NewPlane(ws, float(i) - 2, 1, 2, float(i) - 3);
  for (int i = 0; i < 5; ++i) NewCircle(ws, float(i) - 2, 1, 2, 0, 1, 1, 1.2f);
  for (int i = 0; i < 5; ++i) NewSphere(ws, float(i) - 2, -1, 1, 0.6f);
  for (int i = 0; i < 3; ++i) NewConstructedLine(ws, "E1", "E2", "Schnitt", 0, float(i), 0, 1, 1, float(i) - 1);
  for (int i = 0; i < 2; ++i) NewConstructedPoint(ws, "g1", "E1", "Schnitt", "", 1, float(i), 2);
}

enum class Content { Mixed, MixedWithoutPlanes, MixedPlanesHidden, Lesson };

void Run(benchmark::State& state, Content content, int count, bool multisampling) {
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
    if (content == Content::Lesson) {
      PopulateLesson(view);
    } else {
      Populate(view, count, content != Content::MixedWithoutPlanes);
    }
    // The same objects with the planes (and their markers) not drawn: the
    // difference to Mixed is what filling the planes costs.
    if (content == Content::MixedPlanesHidden)
      for (TObject* plane : view.ws.document().ObjectsOf(ObjectKind::Plane)) {
        plane->Visible = false;
        view.ws.document().Changed(*plane, Change::Show);
      }
    view.ws.scene().camera.sceneScale = 1.1f * 1016 / 1160;
    CompensateSizes(view.ws, 1);
    RebuildTicks(view.fixed, view.ws.scene().camera, 1, 1);
    QOpenGLFramebufferObject target(1016, 779, QOpenGLFramebufferObject::CombinedDepthStencil);
    SceneRenderer renderer;
    renderer.Initialize();
    // The first frame builds the meshes and the label textures: not timed.
    renderer.Render(view.ws.scene(), 1016, 779, target.handle(), QColor(54, 54, 54), multisampling);
    context.functions()->glFinish();
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    for (auto _ : state) {
      // The coordinate system turns a little every frame, as while the user drags.
      view.fixed.dummyCube->Turn(0.5f);
      view.ws.scene().Advance(0.016);
      RebuildTicks(view.fixed, view.ws.scene().camera, 1, 1);
      renderer.Render(view.ws.scene(), 1016, 779, target.handle(), QColor(54, 54, 54), multisampling);
      context.functions()->glFinish();
    }
    getrusage(RUSAGE_SELF, &after);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // Work per frame of all threads (the software renderer draws on its own
    // threads): steadier than the frame rate on a busy machine.
    state.counters["cpu_ms_frame"] =
        (Ms(after.ru_utime) - Ms(before.ru_utime) + Ms(after.ru_stime) - Ms(before.ru_stime)) /
        double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["triangles"] = renderer.stats().triangles;
    renderer.Release();
  }
  context.doneCurrent();
}

void MixedPlanesHidden(benchmark::State& state) {
  Run(state, Content::MixedPlanesHidden, static_cast<int>(state.range(0)), state.range(1) != 0);
}
void Lesson(benchmark::State& state) { Run(state, Content::Lesson, 0, state.range(0) != 0); }
void Mixed(benchmark::State& state) {
  Run(state, Content::Mixed, static_cast<int>(state.range(0)), state.range(1) != 0);
}
void MixedWithoutPlanes(benchmark::State& state) {
  Run(state, Content::MixedWithoutPlanes, static_cast<int>(state.range(0)), state.range(1) != 0);
}

BENCHMARK(Lesson)->Arg(1)->Arg(0)->ArgName("msaa")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(MixedWithoutPlanes)
    ->ArgsProduct({{1000}, {0}})
    ->ArgNames({"objects", "msaa"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK(Mixed)
    ->ArgsProduct({{0, 10, 100, 1000}, {0}})
    ->ArgNames({"objects", "msaa"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK(MixedPlanesHidden)
    ->ArgsProduct({{1000}, {0}})
    ->ArgNames({"objects", "msaa"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK(Mixed)
    ->ArgsProduct({{1000}, {1}})
    ->ArgNames({"objects", "msaa"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// The whole program left alone with a lesson-size scene: CPU time (user and
// system, all threads) over ten seconds of its event loop.
void IdleProgram(benchmark::State& state) {
  for (auto _ : state) {
    MainWindowOptions options;
    options.readSettings = options.writeSettings = false;
    options.settingsFile = "/nonexistent/config.ini";
    MainWindow w(nullptr, options);
    w.resize(1016, 779);
    w.show();
    Workspace& ws = w.workspace();
    for (int i = 0; i < 10; ++i) NewPoint(ws, float(i % 5) - 2, float(i / 5), 1);
    NewPlane(ws, 1, 1, 2, -3);
    NewSphere(ws, 1, -1, 1, 0.6f);
    auto runFor = [](int ms) {
      QEventLoop loop;
      QTimer::singleShot(ms, &loop, &QEventLoop::quit);
      loop.exec();
    };
    runFor(1500);
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    runFor(10000);
    getrusage(RUSAGE_SELF, &after);
    state.counters["cpu_ms_in_10s"] = Ms(after.ru_utime) - Ms(before.ru_utime) + Ms(after.ru_stime) - Ms(before.ru_stime);
  }
}
BENCHMARK(IdleProgram)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
