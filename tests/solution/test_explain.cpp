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
  // The setup commands run first. A nonzero status only reports a failed setup with its error
  // text; the command still runs, so the output shows what went wrong.
  ConsoleSession s(setup, 1);
  EXPECT_EQ(s.status, 0) << s.err.str();
  return s.Run(command);
}

// An empty output gives the empty string, so a row with no lines fails its comparison instead of
// reading past the end.
std::string Last(const Lines& lines) { return lines.empty() ? "" : lines.back(); }

TEST(ExplainGolden, LineMeetsPlane) {
  // A plane's four numbers are a, b, c and d of ax₁ + bx₂ + cx₃ + d = 0, printed with d moved to
  // the right, so −6 becomes = 6. Here 2(1 + t) + (2 + t) + 2(3 + t) = 10 + 5t = 6 gives t = −4/5.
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
  // (2, 1, 2) × (1, −1, 0) = (2, 2, −3). With x₃ = 0, the system 2x₁ + x₂ = 6 and x₁ − x₂ = −2
  // gives x₁ = 4/3 and x₂ = 10/3.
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
  // The centre gives 2 + 2 + 6 = 10, so d = |10 − 6| / |(2, 1, 2)| = 4/3 and ρ = √(9 − 16/9) =
  // √(65/9) = √65/3.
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
  // P gives 2 + 1 + 2 − 6 = −1, so d = 1/3, and the foot is P − (−1/9)·(2, 1, 2) = (11/9 | 10/9 |
  // 11/9).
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
  // The numbers 4, 8, −10 and −40 share the factor 2, so the result is 2x₁ + 4x₂ − 5x₃ = 20, with
  // intercepts 20/2 = 10, 20/4 = 5 and 20/(−5) = −4. The indices 7 and 8 pin the order of the
  // worked lines.
  Lines plane = Explain({"plane E 4 8 -10 -40"}, "explain forms E");
  EXPECT_EQ(Last(plane), "Ergebnis: E: 2x₁ + 4x₂ − 5x₃ = 20");
  EXPECT_EQ(plane[7], "Spurpunkte (Schnittpunkte mit den Koordinatenachsen): S₁(10 | 0 | 0); S₂(0 | 5 | 0); S₃(0 | 0 | −4)");
  EXPECT_EQ(plane[8], "Achsenabschnittsform: x₁/10 + x₂/5 + x₃/(−4) = 1");
  // x₃ = 0 is parallel to two axes, so only S₃ exists, and it lies at the origin.
  Lines flat = Explain({"plane X 0 0 1 0"}, "explain forms X");
  EXPECT_EQ(flat[7], "Spurpunkte (Schnittpunkte mit den Koordinatenachsen): S₁: keiner (parallel zur x₁-Achse); "
                     "S₂: keiner (parallel zur x₂-Achse); S₃(0 | 0 | 0)");
  EXPECT_EQ(Last(Explain({"sphere K 1 -2 0 3"}, "explain forms K")), "Ergebnis: K: (x₁ − 1)² + (x₂ + 2)² + x₃² = 9");
  // The fractional normal is shown scaled to the whole numbers (5 | −4 | 5).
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
  // In the first row the support point gives 2 + 4 + 0 = 6 and the direction (2, −1, 0) gives 2 −
  // 2 = 0, so the line lies in the plane. In the second row the point gives 10 ≠ 6 with a
  // direction dot product of 0, so the line is only parallel. Spheres of radius 3 and 2 with
  // centres 5 apart touch at (3, 0, 0).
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
  // Only the last line is compared, and the command text labels a failing row.
  for (const Row& r : rows) EXPECT_EQ(Last(Explain(r.setup, r.command)), r.last) << r.command;
}

// "Prüfen Sie, ob P(7 | −2 | 4) auf g liegt": the point inserted row by row.
TEST(ExplainGolden, PointOnALine) {
  // Each row, 7 = 1 + 3t, −2 = 2 − 2t and 4 = −2 + 3t, gives t = 2.
  Lines out = Explain({"point P 7 -2 4", "line g 1 2 -2 3 -2 3"}, "explain intersect P g");
  Lines expected = {
      "Schnitt von P und g",
      "Gegeben: P: (7 | −2 | 4); g: x⃗ = (1 | 2 | −2) + t·(3 | −2 | 3)",
      "Den Punkt in die Geradengleichung einsetzen: 7 = 1 + 3·t; −2 = 2 + (−2)·t; 4 = −2 + 3·t",
      "Jede Zeile nach t auflösen: t = 2; t = 2; t = 2",
      "Alle drei Gleichungen ergeben dasselbe t = 2.",
      "Ergebnis: Der Punkt liegt auf der Geraden; P(7 | −2 | 4)",
  };
  EXPECT_EQ(out, expected);
}

// A circle in the x₁x₂-plane cut by the plane x₁ = 5: the common line, then
// its points at distance r from the centre.
TEST(ExplainGolden, CircleCutByAPlane) {
  // The plane x₁ = 5 meets the circle's plane x₃ = 0 in (5, t, 0). Putting this into (x₁ − 2)² +
  // (x₂ − 1)² = 25 gives t² − 2t − 15 = 0, then D = 4 + 60 = 64, and t = −3 or 5.
  Lines out = Explain({"circle k 2 1 0 0 0 1 5", "plane E 1 0 0 -5"}, "explain intersect E k");
  Lines expected = {
      "Schnitt von E und k",
      "Gegeben: E: x₁ = 5; k: M(2 | 1 | 0), n⃗ = (0 | 0 | 1), r = 5",
      "Der Kreis k liegt in der Ebene: x₃ = 0",
      "Ein Punkt dieser Ebene liegt auf dem Kreis, wenn er von M den Abstand r hat.",
      "Richtungsvektor der Schnittgeraden: das Kreuzprodukt der Normalenvektoren u⃗ = (0 | 0 | 1) × (1 | 0 | 0) = "
      "(0 | 1 | 0)",
      "Einen gemeinsamen Punkt bestimmen: x₂ = 0 setzen und das Gleichungssystem lösen: x₃ = 0; x₁ = 5",
      "Lösung: x₁ = 5, x₃ = 0; P = (5 | 0 | 0)",
      "Schnittgerade in Parameterform: s: x⃗ = (5 | 0 | 0) + t·(0 | 1 | 0)",
      "Die Punkte von s auf dem Kreis: s in (x⃗ − m⃗)² = r² einsetzen: (1)t² + (−2)t + (−15) = 0",
      "Diskriminante: D = b² − 4ac = 64",
      "D > 0: zwei Lösungen t = (−b ± √D)/(2a): t₁ = −3; t₂ = 5",
      "In die Geradengleichung einsetzen: S₁ = (5 | −3 | 0); S₂ = (5 | 5 | 0)",
      "Ergebnis: S1(5 | −3 | 0); S2(5 | 5 | 0)",
  };
  EXPECT_EQ(out, expected);
}

// The distance of a point from a segment: the foot on its line lies between the ends.
TEST(ExplainGolden, DistanceOfAPointFromASegment) {
  // P − A = (0, 1, 3) and u⃗ = (4, 2, 4) give t = 14/36 = 7/18. P − F = (−14/9 | 2/9 | 13/9) has
  // squared length 369/81, so d = √369/9 = √41/3.
  Lines out = Explain({"point P 1 1 1", "segment s 1 0 -2 5 2 2"}, "explain distance P s");
  Lines expected = {
      "Abstand von P und s",
      "Gegeben: P: (1 | 1 | 1); s: [(1 | 0 | −2); (5 | 2 | 2)]",
      "Lotfußpunkt von P auf der Geraden durch die Endpunkte von s: t = (P − A)·u⃗ / (u⃗·u⃗) mit dem Anfangspunkt A "
      "und u⃗ = (4 | 2 | 4): t = 7/18",
      "0 ≤ t ≤ 1: der Lotfußpunkt liegt auf der Strecke: F = (23/9 | 7/9 | −4/9)",
      "Abstand ist die Länge von P − F: d = |(−14/9 | 2/9 | 13/9)| = √41/3",
      "Ergebnis: d = √41/3",
  };
  EXPECT_EQ(out, expected);
  // Both orders give the same way.
  Lines swapped = Explain({"point P 1 1 1", "segment s 1 0 -2 5 2 2"}, "explain distance s P");
  // For the swapped order only the result line is compared.
  EXPECT_EQ(Last(swapped), Last(out));
}

// The plane made through A, B, C: the normal as the cross product of the
// spanning vectors, before its forms.
TEST(ExplainGolden, PlaneThroughThreePoints) {
  // plane-3p builds a plane through the selected points, and the explain command quotes its name
  // because the name holds spaces and commas.
  Lines out = Explain({"point A 1 0 0", "point B 0 2 0", "point C 0 0 3", "select A B C", "plane-3p"},
                      "explain forms \"E1 (C, A, B)\"");
  ASSERT_GE(out.size(), 7u);
  Lines expected = {
      "Darstellungen von E1 (C, A, B)",
      "Gegeben: E1 (C, A, B): 6x₁ + 3x₂ + 2x₃ = 6",
      "Die Ebene geht durch die Punkte A, B und C: A(1 | 0 | 0), B(0 | 2 | 0), C(0 | 0 | 3)",
      "Spannvektoren: B − A = (−1 | 2 | 0); C − A = (−1 | 0 | 3)",
      "Normalenvektor: das Kreuzprodukt der Spannvektoren n⃗ = (−1 | 2 | 0) × (−1 | 0 | 3) = (6 | 3 | 2)",
      "Die rechte Seite: den Punkt A einsetzen (n⃗·A): d = 6",
      "Koordinatenform: E1 (C, A, B): 6x₁ + 3x₂ + 2x₃ = 6",
  };
  // Only the first seven lines are compared here; the forms that follow are covered by the result
  // line.
  EXPECT_EQ(Lines(out.begin(), out.begin() + 7), expected);
  EXPECT_EQ(Last(out), "Ergebnis: E1 (C, A, B): 6x₁ + 3x₂ + 2x₃ = 6");
  // Fractions in the points: the exact normal, not the plane's rounded texts.
  Lines fractions = Explain({"point A 1 0 0", "point B 0 2 0", "point D 1/3 1/7 2", "select A B D", "plane-3p"},
                            "explain forms \"E1 (D, A, B)\"");
  // With D − A = (−2/3, 1/7, 2), (B − A) × (D − A) = (4, 2, 25/21), which scaled by 21 gives (84,
  // 42, 25) and the right side 84.
  EXPECT_EQ(Last(fractions), "Ergebnis: E1 (D, A, B): 84x₁ + 42x₂ + 25x₃ = 84");
  // A point moved since: the plane follows it, and so does its way.
  Lines moved = Explain({"point A 1 0 0", "point B 0 2 0", "point C 0 0 3", "select A B C", "plane-3p", "select C",
                         "edit C 0 0 6"},
                        "explain forms \"E1 (C, A, B)\"");
  // C at (0, 0, 6) gives C − A = (−1, 0, 6) and the normal (12, 6, 2), which reduces to (6, 3, 1)
  // with right side 6.
  EXPECT_EQ(Last(moved), "Ergebnis: E1 (C, A, B): 6x₁ + 3x₂ + x₃ = 6");
}

// Points on objects, circles and segments: each position in words.
TEST(ExplainSpecialPositions, PointsCirclesAndSegments) {
  struct Row {
    Lines setup;
    const char* command;
    const char* last;
  };
  const Lines circle = {"circle k 2 1 0 0 0 1 5"};
  // Takes setup by value and appends to the copy, so the shared circle setup stays unchanged for
  // every row.
  auto with = [](Lines setup, const Lines& more) {
    setup.insert(setup.end(), more.begin(), more.end());
    return setup;
  };
  // The circle has centre (2, 1, 0), normal along x₃ and radius 5. A(5, 5, 0) is √(9 + 16) = 5
  // from the centre, and h at x₂ = 6 touches the circle at (2, 6, 0). For the segment from (0, 0,
  // 0) to (2, 0, 0), the line through (3, −1, 1) along x₂ is nearest the end (2, 0, 0), giving √2.
  // The plane x₁ + x₂ = 5 lies |2 − 5|/√2 = 3/2·√2 from that end. The circle around (0, 0, 3) with
  // radius 4 is √(16 + 9) = 5 from the origin.
  const Row rows[] = {
      {{"point Q 4 0 2", "line g 1 2 -2 3 -2 3"}, "explain intersect Q g", "Ergebnis: Der Punkt liegt nicht auf der Geraden"},
      {{"point P 7 -2 4", "segment s 1 2 -2 4 0 1"}, "explain intersect P s", "Ergebnis: Der Punkt liegt nicht auf der Strecke"},
      {{"point P 2 1 -1", "segment s 1 2 -2 4 -1 1"}, "explain intersect s P",
       "Ergebnis: Der Punkt liegt auf der Strecke; P(2 | 1 | −1)"},
      {{"point R 2 1 3", "plane E 2 -1 3 -12"}, "explain intersect R E", "Ergebnis: Der Punkt liegt in der Ebene; R(2 | 1 | 3)"},
      {{"point P 7 -2 4", "plane E 2 -1 3 -12"}, "explain intersect E P", "Ergebnis: Der Punkt liegt nicht in der Ebene"},
      {with(circle, {"point A 5 5 0"}), "explain intersect A k", "Ergebnis: Der Punkt liegt auf dem Kreis; A(5 | 5 | 0)"},
      {with(circle, {"point B 5 5 1"}), "explain intersect k B", "Ergebnis: Der Punkt liegt nicht auf dem Kreis"},
      {{"sphere K 0 0 0 3", "point C 1 2 2"}, "explain intersect C K", "Ergebnis: Der Punkt liegt auf der Kugel"},
      {{"sphere K 0 0 0 3", "point D 1 1 1"}, "explain intersect D K", "Ergebnis: Der Punkt liegt in der Kugel; D(1 | 1 | 1)"},
      {{"sphere K 0 0 0 3", "point P 7 -2 4"}, "explain intersect P K", "Ergebnis: Der Punkt liegt außerhalb der Kugel"},
      {with(circle, {"line h 0 6 0 1 0 0"}), "explain intersect h k",
       "Ergebnis: Die Gerade berührt den Kreis im Punkt B(2 | 6 | 0)"},
      {with(circle, {"line g 0 -4 3 0 1 -1"}), "explain intersect g k", "Ergebnis: Die Gerade schneidet den Kreis nicht"},
      {with(circle, {"line g 5 -3 7 0 0 1"}), "explain intersect g k", "Ergebnis: S(5 | −3 | 0)"},
      {with(circle, {"line g -3 1 0 1 0 0"}), "explain intersect k g", "Ergebnis: S1(−3 | 1 | 0); S2(7 | 1 | 0)"},
      {with(circle, {"plane F 0 0 1 -4"}), "explain intersect F k", "Ergebnis: Die Ebene schneidet den Kreis nicht"},
      {with(circle, {"plane G 0 0 2 0"}), "explain intersect k G", "Ergebnis: Der Kreis liegt in der Ebene"},
      {with(circle, {"plane H 1 0 0 -7"}), "explain intersect k H", "Ergebnis: Die Ebene berührt den Kreis im Punkt B(7 | 1 | 0)"},
      {with(circle, {"plane H 1 0 0 -8"}), "explain intersect k H", "Ergebnis: Die Ebene schneidet den Kreis nicht"},
      {with(circle, {"segment s 5 -3 -1 5 -3 1"}), "explain intersect s k", "Ergebnis: S(5 | −3 | 0)"},
      {with(circle, {"segment q 5 -3 1 5 -3 2"}), "explain intersect k q", "Ergebnis: Die Strecke schneidet den Kreis nicht"},
      {{"sphere K 0 0 0 3", "segment s 0 0 0 5 0 0"}, "explain intersect K s", "Ergebnis: S(3 | 0 | 0)"},
      {{"segment s 0 0 0 2 0 0", "line g 1 -1 0 0 1 0"}, "explain distance s g", "Ergebnis: Die Strecke schneidet die Gerade; d = 0"},
      {{"segment s 0 0 0 2 0 0", "line h 3 -1 1 0 1 0"}, "explain distance h s", "Ergebnis: d = √2"},
      {{"segment s 0 0 0 2 0 0", "plane E 1 0 0 -1"}, "explain distance s E", "Ergebnis: Die Strecke schneidet die Ebene; d = 0"},
      {{"segment s 0 0 0 2 0 0", "plane F 1 1 0 -5"}, "explain distance F s", "Ergebnis: d = 3/2·√2"},
      {{"segment s 0 0 0 2 0 0", "segment t 1 -1 1 1 1 1"}, "explain distance s t", "Ergebnis: d = 1"},
      {{"segment s 0 0 0 2 0 0", "segment u 1 0 0 1 5 0"}, "explain distance u s", "Ergebnis: Die Strecken schneiden sich; d = 0"},
      {{"segment s 0 0 0 2 0 0", "segment v 3 0 1 5 0 1"}, "explain distance s v", "Ergebnis: d = √2"},
      {{"segment s 0 0 0 2 0 0", "sphere K 1 3 0 2"}, "explain distance s K", "Ergebnis: d = 1"},
      {{"segment s 0 0 0 2 0 0", "point P 1 0 0"}, "explain distance P s", "Ergebnis: Der Punkt liegt auf der Strecke; d = 0"},
      {{"circle k 0 0 3 0 0 1 4", "point M 0 0 0"}, "explain distance M k", "Ergebnis: d = 5"},
      {{"circle k 0 0 0 0 0 1 5", "point P 3 4 0"}, "explain distance k P", "Ergebnis: Der Punkt liegt auf dem Kreis; d = 0"},
  };
  // The last setup command is added to the message because several rows share a command text.
  for (const Row& r : rows) EXPECT_EQ(Last(Explain(r.setup, r.command)), r.last) << r.command << " " << r.setup.back();
}

// Bad input: a German sentence instead of steps, never a wrong exact value.
TEST(ExplainBadInput, GivesASentence) {
  struct Row {
    Lines setup;
    const char* command;
    const char* last;
  };
  // Parameters enter through set. a = 0 turns g's direction and E's normal into zero vectors, and
  // a = 1 puts the segment's second end on its first at (1, 1, 1). The same zero vector gives one
  // sentence for a line and a different one for a plane.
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
  // An unknown object name fails the command with an error sentence, and an unknown subcommand
  // such as wohin fails as well.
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
  // Explain is called directly here. A hidden object counts as having no value, which gives no
  // steps and an error that names the object.
  Worked w = solution::Explain(s.ws(), Question::Distance, p, s.Find("Q"));
  EXPECT_TRUE(w.steps.empty());
  EXPECT_EQ(w.error, "Das Objekt P hat zurzeit keinen Wert (es ist bei diesem Parameterwert nicht definiert).");
  // Null objects give a sentence that differs from the one the console gives for a repeated
  // object.
  EXPECT_EQ(solution::Explain(s.ws(), Question::Distance, nullptr, nullptr).error, "Es müssen zwei Objekte gewählt sein.");
}

TEST(ExplainBadInput, StaleOrHugeTextsNeverGiveAWrongExactValue) {
  ConsoleSession s({"point P 1 2 3", "point Q 1 2 4"}, 1);
  // A text that no longer matches the object's value: the value counts, as a decimal.
  AsPoint(s.Find("Q"))->Position = {"1", "2", "7"};
  Worked w = solution::Explain(s.ws(), Question::Distance, s.Find("P"), s.Find("Q"));
  ASSERT_EQ(w.results.size(), 1u);
  // The text now says 7, yet the result is 1 rather than the 4 that text would give, so the
  // object's value is used; it is written with a decimal comma.
  EXPECT_EQ(w.results[0].exact, "≈ 1,000");
  // A deep text: read as the decimal value, said so.
  AsPoint(s.Find("Q"))->Position = {"1", "2", std::string(5000, '(') + "4" + std::string(5000, ')')};
  // Five thousand nested parentheses around 4 still give the decimal value, and the worked text
  // adds a note that no exact form exists.
  w = solution::Explain(s.ws(), Question::Distance, s.Find("P"), s.Find("Q"));
  ASSERT_EQ(w.results.size(), 1u);
  EXPECT_EQ(w.results[0].exact, "≈ 1,000");
  EXPECT_NE(WorkedText(w).find("keine exakte Darstellung"), std::string::npos);
}

TEST(ExplainOutput, JsonAndLatexCarryTheSameResult) {
  ConsoleSession s({"point P 0 0 0", "plane E 3 5 -9 -39"}, 1);
  // --json returns the whole answer as one line. Its result carries the name, the exact text, the
  // LaTeX and the decimal 39/√115 ≈ 3.637, and position is empty for this pair.
  Lines json = s.Run("explain distance P E --json");
  ASSERT_EQ(json.size(), 1u);
  nlohmann::json j = nlohmann::json::parse(json[0]);
  EXPECT_EQ(j["result"][0]["name"], "d");
  EXPECT_EQ(j["result"][0]["exact"], "39/115·√115");
  EXPECT_EQ(j["result"][0]["latex"], "\\frac{39}{115}\\sqrt{115}");
  EXPECT_NEAR(j["result"][0]["value"].get<double>(), 39 / std::sqrt(115.0), 1e-12);
  EXPECT_EQ(j["position"], "");
  Lines latex = s.Run("explain distance P E --latex");
  // --latex writes the same result as LaTeX on the last line.
  EXPECT_EQ(Last(latex), "\\text{Ergebnis:}\\quad d=\\frac{39}{115}\\sqrt{115}");
}

// The decimal of every result equals the program's own measurement.
TEST(ExplainMeasurement, DecimalsEqualTheMeasurement) {
  // Fractions and square roots in the inputs keep the exact arithmetic apart from floating point,
  // and every ordered pair of the nine objects is tried.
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
      // A pair is compared only where the program's own measurement has a value. The final check
      // that compared exceeds 50 keeps the test from passing while hardly any pair is measured.
      if (std::optional<float> d = geo::DistanceValue(sa, sb)) {
        Worked w = solution::Explain(s.ws(), Question::Distance, a, b);
        ASSERT_FALSE(w.results.empty()) << x << " " << y << ": " << w.error;
        // Distances allow a relative error of 1e−5. For angles the compared value is the second of
        // two results, with an absolute error of 1e−3.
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
  // The arc's apex a is the point where g meets E, the S of LineMeetsPlane. Its second direction c
  // satisfies E's normal equation with right side 0, so it runs inside E.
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
  // For two lines, the arc's directions b and c must have a non-negative dot product, so the arc
  // spans the acute angle.
  EXPECT_GE(w.helpers[0].b[0] * w.helpers[0].c[0] + w.helpers[0].b[1] * w.helpers[0].c[1] +
                w.helpers[0].b[2] * w.helpers[0].c[2],
            0);
}

TEST(SchoolNotation, PropertiesAndSentences) {
  ConsoleSession s({"plane E 0 0 1 0", "point P 0 0 0", "plane F 3 5 -9 -39", "circle C 1 2 3 5/66 -4/66 5/66 2",
                    "line g 0 0 0 1 1 0", "line k 0 0 0 1 0 0"},
                   1);
  // SchoolDescription returns label lines and value lines in a fixed order; indices 10 and 11 are
  // the missing x₁ and x₂ intercepts of x₃ = 0.
  std::vector<std::string> plane = SchoolDescription(s.ws(), *s.Find("E"));
  ASSERT_GE(plane.size(), 12u);
  EXPECT_EQ(plane[0], "Koordinatengleichung:");
  EXPECT_EQ(plane[1], "x₃ = 0");
  EXPECT_EQ(plane[10], "x1: keiner");
  EXPECT_EQ(plane[11], "x2: keiner");
  std::vector<std::string> circle = SchoolDescription(s.ws(), *s.Find("C"));
  ASSERT_GE(circle.size(), 5u);
  EXPECT_EQ(circle[4], "5 | −4 | 5");
  // This is the distance from the worked example, with its decimal 3,637 in parentheses.
  EXPECT_EQ(SchoolDistanceMessage(s.ws(), *s.Find("P"), *s.Find("F")), "Der Abstand ist 39/115·√115 (≈ 3,637)");
  // The directions (1, 1, 0) and (1, 0, 0) give cos α = 1/√2, hence 45°.
  EXPECT_EQ(SchoolAngleMessage(s.ws(), *s.Find("g"), *s.Find("k")), "Der Winkel beträgt 45°");
  // A position sentence stays the program's own.
  EXPECT_EQ(SchoolDistanceMessage(s.ws(), *s.Find("P"), *s.Find("E")), "Der Punkt liegt in der Ebene");
}


// The setting switches the console's properties lines and measurement
// sentences; switched off again, every text is the program's own once more.
TEST(SchoolNotation, TheSettingSwitchesDescribeAndMeasurements) {
  const Lines setup = {"plane E 0 0 1 0", "point P 0 0 0", "plane F 3 5 -9 -39", "line g 0 0 0 1 1 0",
                       "line k 0 0 0 1 0 0"};
  const Lines questions[] = {{"select E", "describe"}, {"select P F", "distance"}, {"select g k", "angle"}};
  // Two sessions hold the same objects; own never changes the setting and supplies the reference
  // texts.
  ConsoleSession own(setup, 1), school(setup, 1);
  // Runs the commands in order and returns only the output of the last one.
  auto ask = [](ConsoleSession& s, const Lines& commands) {
    Lines out;
    for (const std::string& c : commands) out = s.Run(c);
    return out;
  };
  school.Run("settings school ja");
  EXPECT_EQ(Last(school.Run("settings")), "Schulschreibweise: ja");
  const Lines plane = ask(school, questions[0]);
  ASSERT_GE(plane.size(), 2u);
  EXPECT_EQ(plane[0], "Koordinatengleichung:");
  EXPECT_EQ(plane[1], "x₃ = 0");
  EXPECT_EQ(ask(school, questions[1]), Lines{"message: Der Abstand ist 39/115·√115 (≈ 3,637)"});
  EXPECT_EQ(ask(school, questions[2]), Lines{"message: Der Winkel beträgt 45°"});
  // The description shown follows the switch at once.
  school.Run("select E");
  school.Run("describe");
  school.Run("settings school nein");
  // Memo1 still shows the description made before the switch, and it must equal the reference at
  // once, without a new describe.
  EXPECT_EQ(school.ws().Memo1(), ask(own, questions[0]));
  for (const Lines& q : questions) EXPECT_EQ(ask(school, q), ask(own, q)) << q.back();
  EXPECT_NE(ask(own, questions[1]), Lines{"message: Der Abstand ist 39/115·√115 (≈ 3,637)"});
  // An answer such as vielleicht is rejected.
  school.Run("settings school vielleicht");
  EXPECT_FALSE(school.ok);
  // A plane from its parameter form shows the foot from the origin, exactly.
  school.Run("settings school ja");
  // The directions (1, 1, 0) and (0, 1, 1) give the normal (1, −1, 1) and right side 1, so the
  // foot from the origin is n⃗/|n⃗|² = (1, −1, 1)/3.
  school.Run("plane-param G 1 0 0 1 1 0 0 1 1");
  school.Run("select G");
  const Lines g = school.Run("describe");
  ASSERT_GE(g.size(), 5u);
  EXPECT_EQ(g[1], "x₁ − x₂ + x₃ = 1");
  EXPECT_EQ(g[4], "1/3 | −1/3 | 1/3");
}

}  // namespace
}  // namespace geomira::solution
