// Worked solutions for objects typed into the console: golden texts of
// textbook exercises, every special position, bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../support/console_session.h"
#include "analysis/measurements.h"
#include "analysis/object_shapes.h"
#include "solution/explain.h"
#include "solution/output.h"
#include "solution/school.h"

namespace geomira::solution {
namespace {

using console::ConsoleSession;
using console::Lines;

// The plain text of `explain ...` after the commands.
Lines Explain(const Lines& setup, const std::string& command) {
  ConsoleSession s(setup, 1);
  EXPECT_EQ(s.status, 0) << s.err.str();
  return s.Run(command);
}

std::string Last(const Lines& lines) { return lines.empty() ? "" : lines.back(); }

TEST(ExplainGolden, LineMeetsPlane) {
  Lines out = Explain({"line h 1 2 3 1 1 1", "plane E 2 1 2 -6"}, "explain intersect h E");
  Lines expected = {
      "Schnitt von h und E",
      "Gegeben: h: x⃗ = (1 | 2 | 3) + t·(1 | 1 | 1); E: 2x₁ + x₂ + 2x₃ = 6",
      "Die Koordinaten der Geraden in die Ebenengleichung einsetzen: 2·(1 + 1·t) + 1·(2 + 1·t) + 2·(3 + 1·t) = 6; "
      "10 + 5·t = 6",
      "Nach t auflösen: t = −4/5",
      "t in die Geradengleichung einsetzen: S = (1 | 2 | 3) + (−4/5)·(1 | 1 | 1) = (1/5 | 6/5 | 11/5)",
      "Ergebnis: S(1/5 | 6/5 | 11/5)",
  };
  EXPECT_EQ(out, expected);
}

TEST(ExplainGolden, PlaneMeetsPlane) {
  Lines out = Explain({"plane E 2 1 2 -6", "plane F 1 -1 0 2"}, "explain intersect E F");
  Lines expected = {
      "Schnitt von E und F",
      "Gegeben: E: 2x₁ + x₂ + 2x₃ = 6; F: x₁ − x₂ = −2",
      "Richtungsvektor der Schnittgeraden: das Kreuzprodukt der Normalenvektoren u⃗ = (2 | 1 | 2) × (1 | −1 | 0) = "
      "(2 | 2 | −3)",
      "Einen gemeinsamen Punkt bestimmen: x₃ = 0 setzen und das Gleichungssystem lösen: 2x₁ + x₂ = 6; x₁ − x₂ = −2",
      "Lösung: x₁ = 4/3, x₂ = 10/3; P = (4/3 | 10/3 | 0)",
      "Schnittgerade in Parameterform: s: x⃗ = (4/3 | 10/3 | 0) + t·(2 | 2 | −3)",
      "Ergebnis: s: x⃗ = (4/3 | 10/3 | 0) + t·(2 | 2 | −3)",
  };
  EXPECT_EQ(out, expected);
}

TEST(ExplainGolden, SphereCutByPlane) {
  Lines out = Explain({"sphere K 1 2 3 3", "plane E 2 1 2 -6"}, "explain intersect K E");
  Lines expected = {
      "Schnitt von K und E",
      "Gegeben: K: M(1 | 2 | 3), r = 3; E: 2x₁ + x₂ + 2x₃ = 6",
      "Abstand des Mittelpunkts von E (Hessesche Normalenform): d = |10 − 6| / 3 = 4/3",
      "Mittelpunkt des Schnittkreises: der Lotfußpunkt des Kugelmittelpunkts auf der Ebene M' = (1/9 | 14/9 | 19/9)",
      "Radius des Schnittkreises nach Pythagoras: ρ = √(r² − d²) = √(3² − (4/3)²) = √65/3",
      "Ergebnis: M'(1/9 | 14/9 | 19/9); ρ = √65/3",
  };
  EXPECT_EQ(out, expected);
}

TEST(ExplainGolden, DistanceOfSkewLinesAndOfAPointFromAPlane) {
  Lines out = Explain({"line g 1 2 3 1 0 -1", "line k 0 0 1 1 2 0"}, "explain distance g k");
  EXPECT_EQ(Last(out), "Ergebnis: Die Geraden sind windschief; d = 4/3");
  out = Explain({"point P 1 1 1", "plane E 2 1 2 -6"}, "explain distance P E");
  Lines expected = {
      "Abstand von P und E",
      "Gegeben: P: (1 | 1 | 1); E: 2x₁ + x₂ + 2x₃ = 6",
      "Hessesche Normalenform: die Koordinatengleichung durch die Länge des Normalenvektors teilen |n⃗| = 3; "
      "(2x₁ + x₂ + 2x₃ − 6) / 3 = 0",
      "Die Koordinaten von P(1 | 1 | 1) einsetzen, Betrag nehmen: d = |−1| / 3 = 1/3",
      "Lotfußpunkt: F = (11/9 | 10/9 | 11/9)",
      "Ergebnis: d = 1/3",
  };
  EXPECT_EQ(out, expected);
  // The distance from the example: 39/√115 with a root-free denominator.
  out = Explain({"point P 0 0 0", "plane E 3 5 -9 -39"}, "explain distance P E");
  EXPECT_EQ(Last(out), "Ergebnis: d = 39/115·√115");
}

TEST(ExplainGolden, FormsOfAPlaneFromItsParameterForm) {
  // Normal 4 | 8 | −10 from the parameter form: the equation with the smallest whole numbers.
  Lines out = Explain({"plane-param E 5 0 0 1 2 2 3 -1 1"}, "explain forms E");
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(out[1], "Gegeben: E: 4x₁ + 5x₂ − 7x₃ = 20");
  Lines plane = Explain({"plane E 4 8 -10 -40"}, "explain forms E");
  EXPECT_EQ(Last(plane), "Ergebnis: E: 2x₁ + 4x₂ − 5x₃ = 20");
  EXPECT_EQ(plane[7], "Spurpunkte (Schnittpunkte mit den Koordinatenachsen): S₁(10 | 0 | 0); S₂(0 | 5 | 0); S₃(0 | 0 | −4)");
  EXPECT_EQ(plane[8], "Achsenabschnittsform: x₁/10 + x₂/5 + x₃/(−4) = 1");
  Lines flat = Explain({"plane X 0 0 1 0"}, "explain forms X");
  EXPECT_EQ(flat[7], "Spurpunkte (Schnittpunkte mit den Koordinatenachsen): S₁: keiner (parallel zur x₁-Achse); "
                     "S₂: keiner (parallel zur x₂-Achse); S₃(0 | 0 | 0)");
  EXPECT_EQ(Last(Explain({"sphere K 1 -2 0 3"}, "explain forms K")), "Ergebnis: K: (x₁ − 1)² + (x₂ + 2)² + x₃² = 9");
  Lines circle = Explain({"circle C 1 2 3 5/66 -4/66 5/66 2"}, "explain forms C");
  EXPECT_EQ(circle[2], "Mittelpunkt, Normalenvektor und Radius: M = (1 | 2 | 3); n⃗ = (5 | −4 | 5); r = 2");
}

// Every special position, in words, as the last line.
TEST(ExplainSpecialPositions, AreStatedInWords) {
  struct Row {
    Lines setup;
    const char* command;
    const char* last;
  };
  const Row rows[] = {
      {{"line g 2 2 0 2 -1 0", "plane E 1 2 2 -6"}, "explain intersect g E", "Ergebnis: Die Gerade liegt in der Ebene"},
      {{"line g 1 2 3 1 0 -1", "plane E 2 1 2 -6"}, "explain intersect g E", "Ergebnis: Die Gerade ist parallel zur Ebene"},
      {{"plane E 1 2 2 -6", "plane F 2 4 4 -12"}, "explain intersect E F", "Ergebnis: Die Ebenen sind identisch"},
      {{"plane E 1 2 2 -6", "plane F 2 4 4 -2"}, "explain intersect E F", "Ergebnis: Die Ebenen sind parallel"},
      {{"line g 1 2 3 1 0 -1", "line k 0 0 1 1 2 0"}, "explain intersect g k", "Ergebnis: Die Geraden sind windschief"},
      {{"line h 0 0 0 1 1 1", "line k 1 1 1 2 2 2"}, "explain intersect h k", "Ergebnis: Die Geraden sind identisch"},
      {{"line h 0 0 0 1 1 1", "line m 1 0 0 2 2 2"}, "explain intersect h m", "Ergebnis: Die Geraden sind parallel"},
      {{"sphere K 0 0 0 3", "plane T 0 0 1 -3"}, "explain intersect K T",
       "Ergebnis: Die Ebene berührt die Kugel im Punkt B(0 | 0 | 3)"},
      {{"sphere K 0 0 0 3", "plane T 0 0 1 -5"}, "explain intersect K T", "Ergebnis: Die Ebene schneidet die Kugel nicht"},
      {{"sphere K 0 0 0 3", "line t 3 0 0 0 1 0"}, "explain intersect K t",
       "Ergebnis: Die Gerade berührt die Kugel im Punkt B(3 | 0 | 0)"},
      {{"sphere K 0 0 0 3", "line t 4 0 0 0 1 0"}, "explain intersect K t", "Ergebnis: Die Gerade verfehlt die Kugel"},
      {{"sphere K 0 0 0 3", "sphere L 5 0 0 2"}, "explain intersect K L",
       "Ergebnis: Die Kugeln berühren sich von außen; B(3 | 0 | 0)"},
      {{"sphere K 0 0 0 3", "sphere L 1 0 0 1"}, "explain intersect K L", "Ergebnis: Eine Kugel liegt in der anderen"},
      {{"sphere K 0 0 0 3", "sphere L 9 0 0 1"}, "explain intersect K L", "Ergebnis: Die Kugeln schneiden sich nicht"},
      {{"line g 1 0 0 1 1 0", "line k 0 0 0 -1 1 5"}, "explain angle g k",
       "Ergebnis: Die Geraden sind orthogonal; cos α = 0; α = 90°"},
      {{"line g 1 0 0 1 0 0", "plane E 0 0 1 0"}, "explain angle g E",
       "Ergebnis: Die Gerade ist parallel zur Ebene; sin α = 0; α = 0°"},
      {{"plane E 1 0 0 0", "plane F 1 1 0 0"}, "explain angle E F", "Ergebnis: cos α = √2/2; α = 45°"},
      {{"line g 0 0 0 1 1 0", "plane E 0 0 1 0"}, "explain distance g E",
       "Ergebnis: Die Gerade liegt in der Ebene; d = 0"},
      {{"point P 0 0 3", "sphere K 0 0 0 3"}, "explain distance P K", "Ergebnis: Der Punkt liegt auf der Kugel; d = 0"},
  };
  for (const Row& r : rows) EXPECT_EQ(Last(Explain(r.setup, r.command)), r.last) << r.command;
}

// Bad input: a German sentence instead of steps, never a wrong exact value.
TEST(ExplainBadInput, GivesASentence) {
  struct Row {
    Lines setup;
    const char* command;
    const char* last;
  };
  const Row rows[] = {
      // A direction that a parameter turns to zero.
      {{"line g 1 2 3 a 0 0", "plane E 1 0 0 0", "set a 0"}, "explain intersect g E",
       "Ergebnis: Die Gerade g hat den Nullvektor als Richtung; sie ist keine Gerade."},
      // A plane whose normal a parameter turns to zero has no value then.
      {{"plane E a 0 0 1", "set a 0", "point P 1 1 1"}, "explain distance P E",
       "Ergebnis: Das Objekt E hat zurzeit keinen Wert (es ist bei diesem Parameterwert nicht definiert)."},
      {{"segment s 1 1 1 a a a", "set a 1", "point P 0 0 0"}, "explain forms s",
       "Ergebnis: Die Endpunkte der Strecke s fallen zusammen."},
      {{"point P 1 2 3"}, "explain distance P P", "Ergebnis: Es müssen zwei verschiedene Objekte gewählt sein."},
      {{"point P 1 2 3", "point Q 1 2 4"}, "explain angle P Q",
       "Ergebnis: Einen Winkel gibt es nur zwischen Geraden, Strecken und Ebenen."},
      {{"point P 1 2 3", "point Q 1 2 4"}, "explain intersect P Q",
       "Ergebnis: Für den Schnitt dieser Objekte gibt es keinen Lösungsweg."},
  };
  for (const Row& r : rows) EXPECT_EQ(Last(Explain(r.setup, r.command)), r.last) << r.command;

  ConsoleSession s({"point P 1 2 3"}, 1);
  s.Run("explain distance P Nirgends");
  EXPECT_FALSE(s.ok);
  EXPECT_NE(s.err.str().find("Ein Objekt \"Nirgends\" gibt es nicht."), std::string::npos);
  s.Run("explain wohin P");
  EXPECT_FALSE(s.ok);
}

TEST(ExplainBadInput, AnObjectWithoutValueIsNamed) {
  ConsoleSession s({"point P 1 2 3", "point Q 1 2 4"}, 1);
  TObject* p = s.Find("P");
  p->Visible = false;  // a construction without result at this parameter
  Worked w = solution::Explain(s.ws(), Question::Distance, p, s.Find("Q"));
  EXPECT_TRUE(w.steps.empty());
  EXPECT_EQ(w.error, "Das Objekt P hat zurzeit keinen Wert (es ist bei diesem Parameterwert nicht definiert).");
  EXPECT_EQ(solution::Explain(s.ws(), Question::Distance, nullptr, nullptr).error, "Es müssen zwei Objekte gewählt sein.");
}

TEST(ExplainBadInput, StaleOrHugeTextsNeverGiveAWrongExactValue) {
  ConsoleSession s({"point P 1 2 3", "point Q 1 2 4"}, 1);
  // A text that no longer matches the object's value: the value counts, as a decimal.
  AsPoint(s.Find("Q"))->Position = {"1", "2", "7"};
  Worked w = solution::Explain(s.ws(), Question::Distance, s.Find("P"), s.Find("Q"));
  ASSERT_EQ(w.results.size(), 1u);
  EXPECT_EQ(w.results[0].exact, "≈ 1,000");
  // A deep text: read as the decimal value, said so.
  AsPoint(s.Find("Q"))->Position = {"1", "2", std::string(5000, '(') + "4" + std::string(5000, ')')};
  w = solution::Explain(s.ws(), Question::Distance, s.Find("P"), s.Find("Q"));
  ASSERT_EQ(w.results.size(), 1u);
  EXPECT_EQ(w.results[0].exact, "≈ 1,000");
  EXPECT_NE(WorkedText(w).find("keine exakte Darstellung"), std::string::npos);
}

TEST(ExplainOutput, JsonAndLatexCarryTheSameResult) {
  ConsoleSession s({"point P 0 0 0", "plane E 3 5 -9 -39"}, 1);
  Lines json = s.Run("explain distance P E --json");
  ASSERT_EQ(json.size(), 1u);
  nlohmann::json j = nlohmann::json::parse(json[0]);
  EXPECT_EQ(j["result"][0]["name"], "d");
  EXPECT_EQ(j["result"][0]["exact"], "39/115·√115");
  EXPECT_EQ(j["result"][0]["latex"], "\\frac{39}{115}\\sqrt{115}");
  EXPECT_NEAR(j["result"][0]["value"].get<double>(), 39 / std::sqrt(115.0), 1e-12);
  EXPECT_EQ(j["position"], "");
  Lines latex = s.Run("explain distance P E --latex");
  EXPECT_EQ(Last(latex), "\\text{Ergebnis:}\\quad d=\\frac{39}{115}\\sqrt{115}");
}

// The decimal of every result equals the program's own measurement.
TEST(ExplainMeasurement, DecimalsEqualTheMeasurement) {
  const char* const objects[] = {"point A 1 -2 1/2",     "line g 1 2 3 1 1 1",    "line h -1 0 2 2 -1 1/2",
                                 "plane E 2 1 2 -6",     "plane F 1 -1 0 2",      "sphere K 1 2 3 3",
                                 "sphere L -1 0 1 sqrt(2)", "point B sqrt(3) 0 -1", "plane G 1 1 1 -1/3"};
  ConsoleSession s(Lines(std::begin(objects), std::end(objects)), 1);
  const char* const names[] = {"A", "g", "h", "E", "F", "K", "L", "B", "G"};
  int compared = 0;
  for (const char* x : names)
    for (const char* y : names) {
      if (std::string(x) == y) continue;
      TObject* a = s.Find(x);
      TObject* b = s.Find(y);
      geo::Shape sa = MeasurementShapeOf(a), sb = MeasurementShapeOf(b);
      if (std::optional<float> d = geo::DistanceValue(sa, sb)) {
        Worked w = solution::Explain(s.ws(), Question::Distance, a, b);
        ASSERT_FALSE(w.results.empty()) << x << " " << y << ": " << w.error;
        EXPECT_NEAR(w.results.back().value[0], *d, 1e-5 * (1 + std::fabs(*d))) << x << " " << y;
        ++compared;
      }
      if (std::optional<float> angle = geo::AngleValue(sa, sb)) {
        Worked w = solution::Explain(s.ws(), Question::Angle, a, b);
        ASSERT_EQ(w.results.size(), 2u) << x << " " << y << ": " << w.error;
        EXPECT_NEAR(w.results[1].value[0], *angle, 1e-3) << x << " " << y;
        ++compared;
      }
    }
  EXPECT_GT(compared, 50);
}

// The angle's arc sits where the objects meet, between the acute directions.
TEST(ExplainHelpers, AngleArcAtTheCommonPoint) {
  ConsoleSession s({"line g 1 2 3 1 1 1", "plane E 2 1 2 -6", "line k 1 2 3 -1 0 1"}, 1);
  Worked w = solution::Explain(s.ws(), Question::Angle, s.Find("g"), s.Find("E"));
  ASSERT_EQ(w.helpers.size(), 1u);
  const Helper& arc = w.helpers[0];
  EXPECT_EQ(arc.kind, Helper::Kind::Arc);
  EXPECT_NEAR(arc.a[0], 0.2, 1e-12);  // S(1/5 | 6/5 | 11/5)
  EXPECT_NEAR(arc.a[1], 1.2, 1e-12);
  EXPECT_NEAR(arc.a[2], 2.2, 1e-12);
  EXPECT_NEAR(2 * arc.c[0] + arc.c[1] + 2 * arc.c[2], 0, 1e-12);  // the second direction lies in E
  w = solution::Explain(s.ws(), Question::Angle, s.Find("g"), s.Find("k"));
  ASSERT_EQ(w.helpers.size(), 1u);
  EXPECT_GE(w.helpers[0].b[0] * w.helpers[0].c[0] + w.helpers[0].b[1] * w.helpers[0].c[1] +
                w.helpers[0].b[2] * w.helpers[0].c[2],
            0);
}

TEST(SchoolNotation, PropertiesAndSentences) {
  ConsoleSession s({"plane E 0 0 1 0", "point P 0 0 0", "plane F 3 5 -9 -39", "circle C 1 2 3 5/66 -4/66 5/66 2",
                    "line g 0 0 0 1 1 0", "line k 0 0 0 1 0 0"},
                   1);
  std::vector<std::string> plane = SchoolDescription(s.ws(), *s.Find("E"));
  ASSERT_GE(plane.size(), 12u);
  EXPECT_EQ(plane[0], "Koordinatengleichung:");
  EXPECT_EQ(plane[1], "x₃ = 0");
  EXPECT_EQ(plane[10], "x1: keiner");
  EXPECT_EQ(plane[11], "x2: keiner");
  std::vector<std::string> circle = SchoolDescription(s.ws(), *s.Find("C"));
  ASSERT_GE(circle.size(), 5u);
  EXPECT_EQ(circle[4], "5 | −4 | 5");
  EXPECT_EQ(SchoolDistanceMessage(s.ws(), *s.Find("P"), *s.Find("F")), "Der Abstand ist 39/115·√115 (≈ 3,637)");
  EXPECT_EQ(SchoolAngleMessage(s.ws(), *s.Find("g"), *s.Find("k")), "Der Winkel beträgt 45°");
  // A position sentence stays the program's own.
  EXPECT_EQ(SchoolDistanceMessage(s.ws(), *s.Find("P"), *s.Find("E")), "Der Punkt liegt in der Ebene");
}

}  // namespace
}  // namespace geomira::solution
