/*
 * Drives the Console with lists of command lines through the Session helper and checks what it
 * prints: the properties lines of describe, the workspace JSON of json, the message and question
 * lines, the error stream and the exit status. Session seeds the workspace before running, so runs
 * with equal seeds print the same output. Parameterised suites list the dialogue lines and the
 * failures command by command. Other tests cover word splitting with quotes, help, and scene files
 * saved, cleared and loaded again in a temporary directory for each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "console/console.h"
#include "console/json_output.h"
#include "tests/support/console_session.h"

namespace geomira::console {
namespace {

using nlohmann::json;

// One console run over a list of command lines.
struct Session {
  explicit Session(const Lines& commands, std::uint32_t seed = 7) {
    // The seed is set before the commands run, so every run with the same seed and commands prints
    // the same output, as SameSeedSameRun checks.
    console.ws().Seed(seed);
    status = console.Run(commands);
  }
  Lines Out() const { return SplitLines(out.str()); }
  Lines Err() const { return SplitLines(err.str()); }
  // The output lines that are messages or questions.
  Lines Dialogue() const {
    Lines lines;
    // rfind(prefix, 0) == 0 tests for a line starting with that prefix.
    for (const std::string& line : Out())
      if (line.rfind("message: ", 0) == 0 || line.rfind("question: ", 0) == 0) lines.push_back(line);
    return lines;
  }
  // The JSON of the last "json" line.
  json LastJson() const {
    Lines lines = Out();
    // The lines are searched from the end, and the first one starting with '{' is parsed. A
    // default json (null) comes back when there is none.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
      if (!it->empty() && (*it)[0] == '{') return json::parse(*it);
    return json();
  }

  // out and err are declared before console, so they are constructed before the Console that
  // receives them.
  std::ostringstream out, err;
  Console console{out, err};
  // -1 until the constructor stores the result of Run.
  int status = -1;
};

json FindObject(const json& workspace, const std::string& name) {
  // The result is null when no object has the name; the tests check for absence with is_null.
  for (const json& object : workspace["objects"])
    if (object["name"] == name) return object;
  return json();
}

const std::string kNameTaken = "message: Ein Objekt mit diesem Namen existiert bereits!";
const std::string kBadInput =
    "message: Fehlerhafte Eingabe! Überprüfen Sie, ob alle Zahlen korrekt eingegeben wurden.";

// ---- the teacher's session of the issue ----

TEST(Console, PlaneSessionPrintsDescriptionAndJson) {
  Session run({"plane E1 2 0 0 -4", "select E1", "describe", "json"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.Err().empty());
  Lines out = run.Out();
  ASSERT_GE(out.size(), 3u);
  // describe prints the properties lines exactly as the workspace holds them.
  Lines described(out.begin(), out.end() - 1);
  EXPECT_EQ(described, run.console.ws().Memo1());
  EXPECT_EQ(described.at(0), "Aufpunkt:");
  EXPECT_EQ(described.at(1), "2 | 0 | 0");

  json ws = run.LastJson();
  ASSERT_EQ(ws["objects"].size(), 1u);
  const json& plane = ws["objects"][0];
  EXPECT_EQ(plane["kind"], "Ebene");
  EXPECT_EQ(plane["name"], "E1");
  EXPECT_EQ(plane["visible"], true);
  EXPECT_EQ(plane["mark"], 0.0);
  EXPECT_EQ(plane["creationMode"], "");
  EXPECT_EQ(plane["parents"], json::array());
  EXPECT_EQ(plane["node"], 4);  // Punkte, Strecken, Geraden, Ebenen, E1
  EXPECT_EQ(plane["texts"], json::parse(R"({"Aufpunkt":["2","0","0"],"Normale":["2","0","0"],"Konstante":"-4"})"));
  EXPECT_EQ(plane["values"]["PlanePoint"], json::parse("[2.0,0.0,0.0]"));
  // The plane 2x - 4 = 0 meets the x axis at x = 2 and never meets the other two axes, so those
  // two intercepts are "INF".
  EXPECT_EQ(plane["values"]["Intercepts"], json::parse(R"([2.0,"INF","INF"])"));
  ASSERT_EQ(plane["color"].size(), 4u);
  EXPECT_FLOAT_EQ(plane["color"][3].get<float>(), 0.8f);
  EXPECT_EQ(ws["selection"], json::parse(R"(["E1"])"));
  // After one creation the history cursor is 1.
  EXPECT_EQ(ws["history"]["cursor"], 1);
  ASSERT_EQ(ws["history"]["records"].size(), 1u);
  EXPECT_EQ(ws["history"]["records"][0].get<std::string>().rfind("Create|Ebene|-1|4|E1|2|0|0|-4|", 0), 0u);

  // The documented key order.
  Lines keys;
  // ordered_json keeps the keys in the order of the text; plain json would sort them.
  nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(out.back());
  for (const auto& item : ordered.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (Lines{"parameters", "objects", "tree", "selection", "history", "modified", "file"}));
  ASSERT_EQ(ws["tree"].size(), 6u);
  EXPECT_EQ(ws["tree"][3], json::parse(R"({"text":"Ebenen","kind":0,"children":[{"text":"E1","kind":3,"children":[
      {"text":"SX1","kind":1,"children":[]},{"text":"SX2","kind":1,"children":[]},{"text":"SX3","kind":1,"children":[]}]}]})"));
}

// ---- messages and questions, command by command ----

struct DialogueCase {
  const char* label;
  Lines commands;
  Lines dialogue;  // the message and question lines, in order
};
void PrintTo(const DialogueCase& c, std::ostream* os) { *os << c.label; }

class DialogueTest : public ::testing::TestWithParam<DialogueCase> {};

TEST_P(DialogueTest, Lines) {
  const DialogueCase& c = GetParam();
  Session run(c.commands);
  // Only the message and question lines are compared; other output is ignored.
  EXPECT_EQ(run.Dialogue(), c.dialogue);
  EXPECT_EQ(run.status, 0) << run.err.str();
}

// The last argument names each instance by its label, so labels must be unique and usable as test
// names.
INSTANTIATE_TEST_SUITE_P(
    Commands, DialogueTest,
    ::testing::Values(
        DialogueCase{"Created", {"point P1 1 2 3", "segment s1 0 0 0 1 1 1", "line g1 0 0 0 1 0 0",
                                  "line-pp g2 1 2 3 4 6 8", "plane E1 1 0 0 -1", "plane-param E2 0 0 0 1 0 0 0 1 0",
                                  "plane-normal E3 1 1 1 1 1 1", "circle k1 0 0 0 0 0 1 2", "sphere K1 0 0 0 1"},
                     {}},
        DialogueCase{"NameTaken", {"point P1 1 2 3", "sphere P1 0 0 0 1"}, {kNameTaken}},
        DialogueCase{"BadNumber", {"point P1 1.5 0 0"}, {kBadInput}},
        DialogueCase{"DivisionByZero", {"segment s1 0 0 0 1/0 0 0"}, {kBadInput}},
        DialogueCase{"NegativeSphere", {"sphere K1 0 0 0 -1"}, {"message: Der Radius darf nicht negativ sein!"}},
        DialogueCase{"PlaneWithoutNormal", {"plane E1 0 0 0 1"},
                     {"message: Der Normalenvektor darf nicht der Nullvektor sein!"}},
        DialogueCase{"NegativeCircle", {"circle k1 0 0 0 0 0 1 -1"}, {}},
        DialogueCase{"SelectUnknown", {"point P1 0 0 0", "select P1 P9"},
                     {"message: Im Objektbaum gibt es keinen Eintrag \"P9\"."}},
        DialogueCase{"DeleteAnswersYesWhenNothingIsQueued", {"point P1 0 0 0", "select P1", "delete"},
                     {"question: Wirklich löschen? -> Ja"}},
        DialogueCase{"DeleteRefused", {"point P1 0 0 0", "select P1", "no", "delete"},
                     {"question: Wirklich löschen? -> Nein"}},
        DialogueCase{"CancelOnYesNoMeansNo", {"point P1 0 0 0", "select P1", "cancel", "delete"},
                     {"question: Wirklich löschen? -> Nein"}},
        DialogueCase{"AnswersTakenInOrder",
                     {"point P1 0 0 0", "point P2 0 0 0", "no", "yes", "select P1", "delete", "select P2", "delete"},
                     {"question: Wirklich löschen? -> Nein", "question: Wirklich löschen? -> Ja"}},
        DialogueCase{"NewCancelled", {"point P1 0 0 0", "cancel", "new"},
                     {"question: Die vorhandene Szene wird gelöscht, wollen Sie erst speichern? -> Abbrechen"}},
        DialogueCase{"NewOnEmptySceneAsksNothing", {"new"}, {}},
        DialogueCase{"RenameTaken", {"point P1 0 0 0", "line g1 0 0 0 1 0 0", "select g1", "rename P1"},
                     {"message: Name schon vorhanden"}},
        DialogueCase{"RenameRefused", {"point P1 0 0 0", "select P1", "rename a|b"},
                     {"message: Ein Name darf die Zeichen | und # nicht enthalten."}}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- what the commands leave in the workspace ----

TEST(Console, ColourCommandAndRecordText) {
  Session run({"color 255 0 0", "point P1 1 a 2,5", "json"});
  json ws = run.LastJson();
  // The colour set by "color 255 0 0" is stored in the record as 1;0;0;1 with nine decimals. The
  // text "a" becomes a parameter with the value 1.
  EXPECT_EQ(ws["history"]["records"],
            json::parse(R"(["Create|Punkt|-1|1|P1|1|a|2,5|1,000000000;0,000000000;0,000000000;1,000000000||"])"));
  EXPECT_EQ(ws["parameters"], json::parse(R"([{"name":"a","value":1.0}])"));
  EXPECT_EQ(ws["objects"][0]["values"]["Coords"], json::parse("[1.0,1.0,2.5]"));
}

TEST(Console, WithoutColourTheDialogsColourIsOnTheSixteenGrid) {
  Session run({"point P1 0 0 0", "json"});
  json colour = FindObject(run.LastJson(), "P1")["color"];
  for (int i = 0; i < 3; ++i) {
    // Each channel is scaled back to 0..255 and rounded, and must be a multiple of 16, for example
    // 128.
    int channel = static_cast<int>(std::lround(colour[i].get<double>() * 255));
    EXPECT_EQ(channel % 16, 0) << colour;
  }
}

TEST(Console, SameSeedSameRun) {
  Lines commands{"point P1 0 0 0", "plane E1 0 0 1 -1", "sphere K1 0 0 0 1", "json"};
  Session a(commands, 11), b(commands, 11), c(commands, 12);
  EXPECT_EQ(a.out.str(), b.out.str());
  // A different seed changes the output.
  EXPECT_NE(a.out.str(), c.out.str());
}

TEST(Console, LinePointPointAndPlaneModes) {
  Session run({"line-pp g1 1 2 3 4 6 8", "plane-param E1 0 0 3 1 0 0 0 1 0", "plane-normal E2 1 1 1 1 1 1", "json"});
  json ws = run.LastJson();
  // The direction texts are the differences of the two points: (4-1, 6-2, 8-3) = (3, 4, 5).
  EXPECT_EQ(FindObject(ws, "g1")["texts"]["Richtung"], json::parse(R"(["3","4","5"])"));
  // The normal of the plane spanned by u = (1,0,0) and v = (0,1,0) is u×v = (0,0,1).
  EXPECT_EQ(FindObject(ws, "E1")["texts"]["Normale"], json::parse(R"(["0","0","1"])"));
  // The constant is kept as an unevaluated expression for -(n·A).
  EXPECT_EQ(FindObject(ws, "E2")["texts"]["Konstante"], "-((1)*(1)+(1)*(1)+(1)*(1))");
}

TEST(Console, ObjectsComeGroupByGroupInDocumentOrder) {
  Session run({"plane E1 0 0 1 -1", "sphere K1 0 0 0 1", "circle k1 0 0 0 0 0 1 1", "segment s1 0 0 0 1 0 0",
           "line g1 0 0 0 1 0 0", "point P1 0 0 0", "json"});
  json ws = run.LastJson();
  Lines order;
  // The output order goes by group, not by the order of creation.
  for (const json& object : ws["objects"]) order.push_back(object["kind"]);
  // Points, Lines, Strecken, Circles, OrtsLinien, Spheres, Planes.
  EXPECT_EQ(order, (Lines{"Punkt", "Gerade", "Strecke", "Kreis", "Kugel", "Ebene"}));
  EXPECT_EQ(FindObject(ws, "k1")["values"]["Radius"], 1.0);
  EXPECT_EQ(FindObject(ws, "k1")["texts"]["Radius"], "1");
  EXPECT_EQ(FindObject(ws, "g1")["values"]["DirVector"], json::parse("[1.0,0.0,0.0]"));
}

TEST(Console, ToggleHidesAndMarks) {
  Session run({"point P1 0 0 0", "plane E1 0 0 1 -1", "select P1 E1", "toggle", "json", "toggle", "json"});
  Lines out = run.Out();
  // toggle prints nothing, so the only output lines are the two json outputs.
  ASSERT_EQ(out.size(), 2u);
  json hidden = json::parse(out[0]);
  EXPECT_EQ(FindObject(hidden, "P1")["visible"], false);
  EXPECT_EQ(FindObject(hidden, "P1")["mark"], -2.0);
  EXPECT_EQ(FindObject(hidden, "E1")["mark"], -2.0);
  json shown = json::parse(out[1]);
  EXPECT_EQ(FindObject(shown, "E1")["visible"], true);
  EXPECT_EQ(FindObject(shown, "E1")["mark"], 0.0);
}

TEST(Console, RenameRecordsAndKeepsNamesUnique) {
  Session run({"point P1 0 0 0", "point P2 0 0 0", "select P2", "rename Q", "rename P1", "json"});
  json ws = run.LastJson();
  EXPECT_EQ(FindObject(ws, "P2")["node"], 2);  // "P1" was taken: the stem P gets 2
  // Records 0 and 1 are the two creations; the second rename gives the name back to P2.
  EXPECT_EQ(ws["history"]["records"][2], "ChangeName||100||P2|Q");
  EXPECT_EQ(ws["history"]["records"][3], "ChangeName||100||Q|P2");
  EXPECT_EQ(ws["selection"], json::parse(R"(["P2"])"));
}

TEST(Console, DeleteAndDeleteAll) {
  Session run({"point P1 0 0 0", "point P2 0 0 0", "line g1 0 0 0 1 0 0", "select P1", "delete", "json",
           "delete-all Punkte", "json"});
  Lines out = run.Out();
  // out[0] is the delete question line, so the two json outputs are at 1 and 2.
  json afterDelete = json::parse(out.at(1));
  EXPECT_TRUE(FindObject(afterDelete, "P1").is_null());
  EXPECT_FALSE(FindObject(afterDelete, "P2").is_null());
  json afterAll = json::parse(out.at(2));
  ASSERT_EQ(afterAll["objects"].size(), 1u);
  EXPECT_EQ(afterAll["objects"][0]["name"], "g1");
  const json& records = afterAll["history"]["records"];
  // Three creations, the delete of P1, and delete-all Punkte, which finds only P2 left.
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[3].get<std::string>().rfind("Delete|Punkt|-1|1|P1|", 0), 0u);
  EXPECT_EQ(records[4].get<std::string>().rfind("Delete|Punkt|-1|1|P2|", 0), 0u);
}

// ---- commands that cannot run ----

struct FailureCase {
  const char* label;
  Lines commands;
  const char* errorStart;  // the first error line starts with this
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.label; }

class FailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailureTest, StatusOneMessageOnErrorStreamAndNothingLost) {
  const FailureCase& c = GetParam();
  // P1 exists before the failing command and P2 is created after it; both must appear in the final
  // JSON.
  Lines commands{"point P1 1 2 3"};
  commands.insert(commands.end(), c.commands.begin(), c.commands.end());
  commands.push_back("point P2 0 0 0");  // later commands still run
  commands.push_back("json");
  Session run(commands);
  EXPECT_EQ(run.status, 1);
  ASSERT_FALSE(run.Err().empty());
  // Only the start of the first error line is compared.
  EXPECT_EQ(run.Err()[0].rfind(c.errorStart, 0), 0u) << run.Err()[0];
  json ws = run.LastJson();
  EXPECT_FALSE(FindObject(ws, "P1").is_null());
  EXPECT_FALSE(FindObject(ws, "P2").is_null());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, FailureTest,
    ::testing::Values(FailureCase{"Unknown", {"punkt P3 0 0 0"}, "Unbekannter Befehl: punkt"},
                      FailureCase{"TooFew", {"point P3 1 2"}, "Falsche Anzahl von Argumenten für point (3 angegeben)"},
                      FailureCase{"TooMany", {"plane E1 1 2 3 4 5"}, "Falsche Anzahl von Argumenten für plane"},
                      FailureCase{"SelectNothing", {"select"}, "Falsche Anzahl von Argumenten für select"},
                      FailureCase{"ColourRange", {"color 0 256 0"}, "color: Grün muss zwischen 0 und 255 liegen"},
                      FailureCase{"ColourNotInteger", {"color 1,5 0 0"}, "color: '1,5' ist keine ganze Zahl"},
                      FailureCase{"DescribeWithoutSelection", {"select P1 Punkte", "describe"}, "describe: "},
                      FailureCase{"RenameGroup", {"select Punkte", "rename X"}, "rename: "},
                      FailureCase{"DeleteAllUnknownGroup", {"delete-all Ortslinien"}, "delete-all: "},
                      FailureCase{"LoadMissing", {"load /nonexistent/szene.gmd"}, "load: "},
                      FailureCase{"NewSaveFails", {"yes", "new /nonexistent/dir/szene.gmd"}, "new: "}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- words of a command line ----

TEST(Console, SplitWordsQuotesNamesWithBlanks) {
  const std::pair<std::string, Lines> cases[] = {
      {"select P1  P2\tP3", {"select", "P1", "P2", "P3"}},
      {"select \"g1 (P2, P1)\"", {"select", "g1 (P2, P1)"}},
      {"select \"g1 (P2, P1)\" P3 \"E 2\"", {"select", "g1 (P2, P1)", "P3", "E 2"}},
      {"rename \"Er sagt \"\"Hallo\"\"\"", {"rename", "Er sagt \"Hallo\""}},
      {"rename \"\"", {"rename", ""}},
      {"rename a\"b\"", {"rename", "a\"b\""}},  // a quote inside a word is a character
      {"select \"g1 (P2, P1)\"\r", {"select", "g1 (P2, P1)"}},
  };
  for (const auto& [line, words] : cases) EXPECT_EQ(SplitWords(line), words) << line;

  // An unclosed quote, a quote followed directly by more text, and an odd number of quotes each
  // throw CommandError.
  for (const char* bad : {"select \"g1 (P2, P1)", "select \"g1\"P2", "select \"\"\""})
    EXPECT_THROW(SplitWords(bad), CommandError) << bad;
}

TEST(Console, QuotedStandardNameSelectsTheObject) {
  // join-line gives g1 a standard name with blanks, which has to be quoted to select it. Doubled
  // quotes inside the rename put a quote into the new name, and the last select leaves its quote
  // unclosed.
  Session run({"point P1 1 0 0", "point P2 0 1 0", "select P1 P2", "join-line", "json", "select \"g1 (P2, P1)\"",
               "rename \"Gerade \"\"a\"\"\"", "select \"g1 (P2, P1)", "json"});
  Lines out = run.Out();
  json first;
  // The first json line holds the line under its standard name, before the rename.
  for (const std::string& line : out)
    if (!line.empty() && line[0] == '{') {
      first = json::parse(line);
      break;
    }
  ASSERT_FALSE(FindObject(first, "g1 (P2, P1)").is_null());
  json last = run.LastJson();
  EXPECT_TRUE(FindObject(last, "g1 (P2, P1)").is_null());
  EXPECT_FALSE(FindObject(last, "Gerade \"a\"").is_null());
  // The unclosed quote is a line the console cannot run: status 1, a
  // German reason, and the selection stays as it was.
  EXPECT_EQ(run.status, 1);
  ASSERT_EQ(run.Err().size(), 1u);
  // "select " has seven characters, so the opening quote is the eighth.
  EXPECT_EQ(run.Err()[0], "Das Anführungszeichen an Stelle 8 wird nicht geschlossen.");
  EXPECT_EQ(last["selection"], json::parse(R"(["Gerade \"a\""])"));
}

TEST(Console, StreamSkipsBlankLinesCommentsAndCarriageReturns) {
  // Only the two point lines and json run; the comment, the blank lines and the carriage returns
  // produce no output and no error.
  std::istringstream in("# eine Sitzung\r\n\r\npoint P1 1 2 3\r\n   \npoint  P2\t0 0 0\njson\n");
  std::ostringstream out, err;
  Console console(out, err);
  EXPECT_EQ(console.Run(in), 0);
  EXPECT_EQ(err.str(), "");
  Lines lines = SplitLines(out.str());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(json::parse(lines[0])["objects"].size(), 2u);
}

TEST(Console, HelpListsEveryCommandWithItsUsage) {
  Session run({"help"});
  Lines out = run.Out();
  // Help prints one line per command.
  EXPECT_EQ(out.size(), run.console.Commands().size());
  EXPECT_NE(std::find(out.begin(), out.end(), "point NAME X1 X2 X3"), out.end());
  EXPECT_NE(std::find(out.begin(), out.end(), "plane-param NAME A1 A2 A3 u1 u2 u3 v1 v2 v3"), out.end());
}

TEST(Console, MessagesStayOnOneLine) {
  std::ostringstream out;
  ConsoleFrontend frontend(out);
  // "\r\n" and "\n" each become the two characters backslash and n, so the message fills exactly
  // one output line.
  frontend.ShowMessage(MessageKind::Information, "Geomira", "Zeile 1\r\nZeile 2\nZeile 3");
  EXPECT_EQ(out.str(), "message: Zeile 1\\nZeile 2\\nZeile 3\n");
}

// ---- scene files through the console ----

class ConsoleFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The directory is named after the running test so tests do not share files; it is removed
    // first in case an earlier run left it.
    dir = std::filesystem::temp_directory_path() /
          ("geomira_console_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string File(const std::string& name) const { return (dir / name).string(); }
  std::filesystem::path dir;
};

TEST_F(ConsoleFiles, SaveNewLoadRoundTrip) {
  const std::string file = File("szene.gmd");
  // The texts bring in parameters a and b. "no" answers new's save question, so new clears without
  // saving; load then restores the file.
  Session run({"point P1 1 a 3", "line-pp g1 1 2 3 4 6 8", "plane E1 2 0 0 -4", "circle k1 0 0 0 0 0 1 2*b",
           "sphere K1 1 1 1 4/2", "segment s1 0 0 0 1 1 1", "json", "save " + file, "no", "new", "json",
           "load " + file, "json"});
  EXPECT_EQ(run.status, 0) << run.err.str();
  Lines out = run.Out();
  Lines jsonLines;
  for (const std::string& line : out)
    if (!line.empty() && line[0] == '{') jsonLines.push_back(line);
  // The three json outputs are before new, after new and after load.
  ASSERT_EQ(jsonLines.size(), 3u);
  json before = json::parse(jsonLines[0]), cleared = json::parse(jsonLines[1]), after = json::parse(jsonLines[2]);
  EXPECT_TRUE(cleared["objects"].empty());
  EXPECT_TRUE(cleared["parameters"].empty());
  EXPECT_EQ(cleared["history"]["records"], json::array());
  EXPECT_EQ(after["parameters"], before["parameters"]);
  EXPECT_EQ(after["tree"], before["tree"]);
  ASSERT_EQ(after["objects"].size(), before["objects"].size());
  for (std::size_t i = 0; i < before["objects"].size(); ++i) {
    SCOPED_TRACE(before["objects"][i]["name"].get<std::string>());
    EXPECT_EQ(after["objects"][i]["name"], before["objects"][i]["name"]);
    json texts = before["objects"][i]["texts"];
    // The file keeps point and normal only; the constant follows from them.
    if (texts.contains("Konstante")) {
      EXPECT_FALSE(after["objects"][i]["texts"]["Konstante"].get<std::string>().empty());
      texts["Konstante"] = after["objects"][i]["texts"]["Konstante"];
    }
    EXPECT_EQ(after["objects"][i]["texts"], texts);
    json colour = before["objects"][i]["color"];
    if (before["objects"][i]["kind"] == "Kreis") colour[3] = 1.0;  // a loaded circle is opaque
    EXPECT_EQ(after["objects"][i]["color"], colour);
    EXPECT_EQ(after["objects"][i]["node"], before["objects"][i]["node"]);
  }
}

TEST_F(ConsoleFiles, NewAnsweredYesSavesToTheLastFileFirst) {
  const std::string file = File("szene.gmd");
  // "yes" answers new's question, so the scene is saved to the file last saved, which now holds
  // P2, and then cleared; load brings P2 back.
  Session run({"point P1 1 2 3", "save " + file, "point P2 0 0 0", "yes", "new", "load " + file, "json"});
  EXPECT_EQ(run.status, 0) << run.err.str();
  json ws = run.LastJson();
  EXPECT_FALSE(FindObject(ws, "P2").is_null());  // saved before clearing
}

// Yes means saved: without a file to save to, nothing is cleared.
TEST(Console, NewAnsweredYesWithoutAFileKeepsTheScene) {
  Session run({"point P1 1 2 3", "new", "json"});
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(run.Dialogue().size(), 2u);
  EXPECT_EQ(run.Dialogue()[0], "question: Die vorhandene Szene wird gelöscht, wollen Sie erst speichern? -> Ja");
  EXPECT_EQ(run.Dialogue()[1].rfind("message: Die Szene hat noch keinen Dateinamen", 0), 0u) << run.Dialogue()[1];
  EXPECT_FALSE(run.LastJson()["objects"].empty());
}

TEST_F(ConsoleFiles, NewWithFileSavesThere) {
  const std::string file = File("neu.gmd");
  // With "yes" queued, "new" with a file name saves to that file before clearing.
  Session run({"point P1 1 2 3", "yes", "new " + file, "json"});
  EXPECT_EQ(run.status, 0) << run.err.str();
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_TRUE(run.LastJson()["objects"].empty());
}

TEST_F(ConsoleFiles, DamagedFileGivesMessageAndKeepsWhatWasThere) {
  const std::string file = File("kaputt.gmd");
  // A parameter whose value line is no number.
  std::ofstream(file, std::ios::binary) << "a\r\n1.5\r\nBegin\r\nPunkt\r\n";
  Session run({"point P1 0 0 0", "load " + file, "json"});
  Lines dialogue = run.Dialogue();
  ASSERT_EQ(dialogue.size(), 1u);
  EXPECT_EQ(dialogue[0].rfind("message: ", 0), 0u);
  // P1 is still there, so the failed load left the scene as it was.
  EXPECT_FALSE(FindObject(run.LastJson(), "P1").is_null());
}

}  // namespace
}  // namespace geomira::console
