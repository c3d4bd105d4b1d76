/*
 * Finds the handbook and the example files beside the program, trying the installed place before
 * the build tree's. OpenExample first loads the file into a separate trial Workspace whose
 * TrialFrontend keeps the first message and answers No to every question. Only when that trial
 * yields no message is the real scene cleared and the file opened; the document file name is then
 * emptied.
 */
#include "io/examples.h"

#include <algorithm>
#include <cctype>

#include "base/errors.h"
#include "base/frontend.h"
#include "io/scene_file.h"
#include "io/script_file.h"
#include "io/startup.h"
#include "model/workspace.h"

namespace geomira {
namespace fs = std::filesystem;

namespace {

// Installed first: a program in the build tree finds the build's files.
std::vector<fs::path> Candidates(const fs::path& programDirectory, const fs::path& installed, const fs::path& built) {
  // Both places hang off the program directory's parent: for /usr/bin the first is /usr/share/....
  return {programDirectory.parent_path() / installed, programDirectory.parent_path() / built};
}

// Keeps the first message of a trial load.
struct TrialFrontend : Frontend {
  void ShowMessage(MessageKind, const std::string&, const std::string& text) override {
    // Later messages are dropped, so the error reported is the first one the load gave.
    if (message.empty()) message = text;
  }
  Answer Ask(const std::string&, const std::string&, bool) override { return Answer::No; }
  std::string message;
};

bool IsExample(const fs::path& file) {
  std::string extension = file.extension().string();
  // Lower-casing first makes "Lage.GMD" count as an example.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".gmd" || extension == ".gms";
}

}  // namespace

std::optional<fs::path> FindHandbook(const fs::path& programDirectory) {
  std::error_code ec;
  // The error_code overloads turn a missing or unreadable place into false instead of an
  // exception.
  for (const fs::path& page :
       Candidates(programDirectory, "share/doc/geomira/handbuch/index.html", "packaging/handbuch/index.html"))
    if (fs::is_regular_file(page, ec)) return page;
  return std::nullopt;
}

std::vector<fs::path> FindExamples(const fs::path& programDirectory) {
  std::error_code ec;
  for (const fs::path& dir : Candidates(programDirectory, "share/geomira/beispiele", "packaging/examples")) {
    if (!fs::is_directory(dir, ec)) continue;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec))
      if (entry.is_regular_file(ec) && IsExample(entry.path())) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    // A folder with no example files falls through to the next place.
    if (!files.empty()) return files;
  }
  return {};
}

std::string ExampleTitle(const fs::path& file) {
  std::string title = file.stem().string();
  std::replace(title.begin(), title.end(), '_', ' ');
  return title;
}

void OpenExample(Workspace& ws, const fs::path& file) {
  TrialFrontend trialFrontend;
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    trialFrontend.message = "Die Datei gibt es nicht.";
  } else {
    Workspace trial(&trialFrontend, nullptr);
    try {
      if (KindOfStartFile(file.string()) == StartFileKind::Script)
        LoadScript(trial, file.string());
      else
        LoadScene(trial, file.string());
    } catch (const GeomiraError& e) {
      // The exception text is used only when no message was shown before it.
      if (trialFrontend.message.empty()) trialFrontend.message = e.what();
    } catch (const std::exception& e) {
      if (trialFrontend.message.empty()) trialFrontend.message = e.what();
    }
  }
  if (!trialFrontend.message.empty()) {
    ws.Message(MessageKind::Error, "Geomira", "Das Beispiel " + file.filename().string() +
                                                  " kann nicht geöffnet werden: " + trialFrontend.message);
    return;
  }
  // When ClearScene returns true, nothing is opened and the current scene stays.
  if (ClearScene(ws)) return;
  OpenChosenFile(ws, file.string());
  ws.SetDocumentFile("");
}

}  // namespace geomira
