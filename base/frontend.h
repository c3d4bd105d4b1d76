#pragma once
// The one way the core talks to the user. The GUI implements it with Qt, the
// console prints, tests record. The core never opens a window itself, and no
// other hook of the core reaches a front end. Every call but ShowMessage and
// Ask does nothing by default, so a silent front end needs nothing more.
#include <string>
#include <vector>

namespace geomira {

enum class MessageKind { Information, Warning, Error, Confirmation };
enum class Answer { Yes, No, Cancel };

class Frontend {
 public:
  virtual ~Frontend() = default;

  // A message box with an OK button.
  virtual void ShowMessage(MessageKind kind, const std::string& caption, const std::string& text) = 0;
  // A question with Yes/No buttons, or Yes/No/Cancel when withCancel is set.
  virtual Answer Ask(const std::string& caption, const std::string& text, bool withCancel) = 0;
  // A parameter was created on first use; the GUI opens its slider window.
  virtual void ParameterCreated(const std::string& name, float value) { (void)name; (void)value; }
  // The highlighted (selected) objects in the view must be cleared.
  virtual void ClearHighlights() {}
  // The properties pane shows new lines.
  virtual void PropertiesChanged(const std::vector<std::string>& lines) { (void)lines; }
  // The scene changed in a way the view must redraw (a recomputation says so
  // once when it ends, not for every object it moved).
  virtual void SceneChanged() {}
  // The objects were sized for the view scale k (all of them, or a new one);
  // the front end sizes what it draws itself to match (grids, ticks, fields,
  // circle tubes).
  virtual void CompensateViewSizes(float k) { (void)k; }

  // The whole-document commands ("Neu", "Öffnen", closing the program).
  // "Save first?" was answered Yes: the front end runs its save command (with
  // its file dialog) and returns true; whether it saved, the workspace's
  // Modified() tells afterwards. False: this front end cannot save, and the
  // scene goes unsaved.
  virtual bool SaveDocument() { return false; }
  // The file to open, chosen by the user; empty when the dialog was cancelled.
  virtual std::string ChooseFileToOpen() { return {}; }
  // A parameter went with a cleared scene: its slider window goes too.
  virtual void ParameterDropped(const std::string& name) { (void)name; }
  // The document was emptied and belongs to no file any more (the window's
  // caption loses the file name).
  virtual void DocumentCleared() {}

  // The replay's step timer goes on or off. While it is on, the front end
  // calls the replay's Tick every `intervalMs` (the GUI with a timer, the
  // console on its own clock).
  virtual void ReplayTimerChanged(bool on, int intervalMs) { (void)on; (void)intervalMs; }

  // Long work (a locus of many samples, a big file, redoing thousands of
  // records): `total` steps follow, each reported done. A front end may show
  // a progress indication and keep its windows painted meanwhile, but must
  // not let the user change the document before WorkFinished. Calls nest;
  // the outermost pair spans the whole work.
  virtual void WorkStarted(const std::string& caption, long long total) { (void)caption; (void)total; }
  virtual void WorkProgressed(long long done) { (void)done; }
  virtual void WorkFinished() {}
};

// Reports one piece of long work to a front end (which may be null); the work
// counts as finished when this goes, also when it ends with an error.
class WorkReport {
 public:
  WorkReport(Frontend* frontend, const std::string& caption, long long total) : frontend_(frontend) {
    if (frontend_) frontend_->WorkStarted(caption, total);
  }
  ~WorkReport() {
    if (frontend_) frontend_->WorkFinished();
  }
  WorkReport(const WorkReport&) = delete;
  WorkReport& operator=(const WorkReport&) = delete;
  void Progress(long long done) {
    if (frontend_) frontend_->WorkProgressed(done);
  }

 private:
  Frontend* frontend_;
};

// Says nothing and answers Yes: for code paths that run without a user.
class SilentFrontend : public Frontend {
 public:
  void ShowMessage(MessageKind, const std::string&, const std::string&) override {}
  Answer Ask(const std::string&, const std::string&, bool) override { return Answer::Yes; }
};

// Passes every call on to another front end; without one it is silent and
// answers Yes. A front end that stands in between to watch some calls
// derives from it and overrides only those.
class ForwardingFrontend : public Frontend {
 public:
  explicit ForwardingFrontend(Frontend* inner) : inner_(inner) {}
  Frontend* Inner() const { return inner_; }

  void ShowMessage(MessageKind kind, const std::string& caption, const std::string& text) override {
    if (inner_) inner_->ShowMessage(kind, caption, text);
  }
  Answer Ask(const std::string& caption, const std::string& text, bool withCancel) override {
    return inner_ ? inner_->Ask(caption, text, withCancel) : Answer::Yes;
  }
  void ParameterCreated(const std::string& name, float value) override {
    if (inner_) inner_->ParameterCreated(name, value);
  }
  void ClearHighlights() override {
    if (inner_) inner_->ClearHighlights();
  }
  void PropertiesChanged(const std::vector<std::string>& lines) override {
    if (inner_) inner_->PropertiesChanged(lines);
  }
  void SceneChanged() override {
    if (inner_) inner_->SceneChanged();
  }
  void CompensateViewSizes(float k) override {
    if (inner_) inner_->CompensateViewSizes(k);
  }
  bool SaveDocument() override { return inner_ && inner_->SaveDocument(); }
  std::string ChooseFileToOpen() override { return inner_ ? inner_->ChooseFileToOpen() : std::string(); }
  void ParameterDropped(const std::string& name) override {
    if (inner_) inner_->ParameterDropped(name);
  }
  void DocumentCleared() override {
    if (inner_) inner_->DocumentCleared();
  }
  void ReplayTimerChanged(bool on, int intervalMs) override {
    if (inner_) inner_->ReplayTimerChanged(on, intervalMs);
  }
  void WorkStarted(const std::string& caption, long long total) override {
    if (inner_) inner_->WorkStarted(caption, total);
  }
  void WorkProgressed(long long done) override {
    if (inner_) inner_->WorkProgressed(done);
  }
  void WorkFinished() override {
    if (inner_) inner_->WorkFinished();
  }

 private:
  Frontend* inner_;
};

}  // namespace geomira
