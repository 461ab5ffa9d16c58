#include "platform/scene/resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

#include "platform/scene/json_reader.h"
#include "platform/scene/log.h"

namespace plat {

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<std::filesystem::path> Resources::Resolve(std::string_view relativePath) const {
  std::filesystem::path rel(relativePath);
  if (relativePath.empty() || rel.is_absolute() || rel.has_root_name()) return std::nullopt;
  for (auto& part : rel)
    if (part == "..") return std::nullopt;
  return root_ / rel;
}

std::optional<std::string> Resources::ReadText(std::string_view relativePath, std::string* error) const {
  auto p = Resolve(relativePath);
  if (!p) return std::nullopt;
  // One open, one status of what was opened and reads straight into a string of its size: the
  // files are many and small, so the calls around a read cost more than the read. Opened without
  // waiting, so a pipe in a file's place is refused rather than waited on for ever.
  const int fd = ::open(p->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::nullopt;
  if (!S_ISREG(st.st_mode)) {
    if (error)
      *error = p->string() + " is " + (S_ISDIR(st.st_mode) ? "a folder" : "not a regular file") + ", not a data file";
    return std::nullopt;
  }
  std::string text(static_cast<size_t>(st.st_size), '\0');
  size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;  // an error, or the file shrank while it was read
    got += static_cast<size_t>(n);
  }
  return text;
}

// A JSON file read and parsed: `json` when it reads, else `error` (with `readable` false when
// the file could not be read at all).
struct Resources::ParsedFile {
  bool readable = false;
  std::optional<Json> json;
  std::string error;
  std::optional<TemplateCheck> check;  // the file's own check, when a worker made it
  std::vector<NamedTemplate> names;    // with `check`: the texts in it that name a template
};

Resources::ParsedFile Resources::ReadParsed(const std::string& file) const {
  ParsedFile out;
  std::string refused;
  const auto text = ReadText(file, &refused);
  if (!text && refused.empty()) return out;
  out.readable = true;
  if (!text) {
    out.error = refused;
    return out;
  }
  std::string why;
  out.json = ReadJson(*text, why);
  if (!out.json) out.error = file + ": " + why;
  return out;
}

namespace {

bool NamesTemplate(const std::string& v) { return v.starts_with("Prefabs/") || v.starts_with("Scenes/"); }

}  // namespace

// The texts in `root` that name a template ("Prefabs/…", "Scenes/…"), in the order they stand:
// the values of "template" keys (included), and the others (what components build by path).
// No recursion: a file of any depth is walked, before its check has refused it.
void Resources::FindNames(const Json& root, std::vector<NamedTemplate>& out) {
  constexpr std::string_view kTemplate = "template";
  std::vector<const Json*> todo{&root};
  while (!todo.empty()) {
    const Json* j = todo.back();
    todo.pop_back();
    // The containers walked as they are, not through the value's own iterators.
    if (j->is_string()) {
      if (NamesTemplate(j->get_ref<const std::string&>())) out.push_back({j, false});
    } else if (j->is_object()) {
      const size_t mark = todo.size();
      for (const auto& [key, value] : j->get_ref<const Json::object_t&>()) {
        if (key != kTemplate) {
          if (value.is_string() || value.is_structured()) todo.push_back(&value);
        } else if (value.is_string() && NamesTemplate(value.get_ref<const std::string&>())) {
          out.push_back({&value, true});
        }
      }
      std::reverse(todo.begin() + static_cast<std::ptrdiff_t>(mark), todo.end());  // first ones first
    } else if (j->is_array()) {
      // Numbers and flags name nothing: most arrays (keys, vectors) hold nothing else.
      const size_t mark = todo.size();
      for (const Json& e : j->get_ref<const Json::array_t&>())
        if (e.is_string() || e.is_structured()) todo.push_back(&e);
      std::reverse(todo.begin() + static_cast<std::ptrdiff_t>(mark), todo.end());
    }
  }
}

// The template files read ahead, in about the order the game asks for them: the first worker
// lists the folders, then the files are read starting with the template the game builds first,
// then the ones each file read includes, then the others files name (the prefabs their
// components build), then the rest by path. Template() takes a file's result when it is read,
// waits while a worker reads it, or reads it itself when no worker has reached it yet. Only
// reading, parsing and each file's own check happen off the game's thread.
struct Resources::Ahead {
  enum class State { waiting, reading, read, taken };
  struct File {
    std::string path;  // "Prefabs/Enemy"
    State state = State::waiting;
    ParsedFile parsed;
  };
  std::vector<std::string> folders;  // the folders read
  std::string first;                 // the template read first
  std::vector<File> files;   // sorted by path; fixed once `listed`
  std::deque<size_t> named;  // files named by the files read so far, to read before the rest
  size_t next = 0;           // no file before it in `files` is waiting
  bool listing = false;      // a worker lists the folders (the first to start)
  bool listed = false;
  bool stop = false;
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::thread> workers;

  File* Find(std::string_view path) {
    auto it = std::lower_bound(files.begin(), files.end(), path, [](const File& f, std::string_view p) { return f.path < p; });
    return it != files.end() && it->path == path ? &*it : nullptr;
  }

  // The next waiting file, the named ones first (under the lock).
  File* NextWaiting() {
    while (!named.empty()) {
      File& f = files[named.front()];
      named.pop_front();
      if (f.state == State::waiting) return &f;
    }
    while (next < files.size() && files[next].state != State::waiting) ++next;
    return next < files.size() ? &files[next] : nullptr;
  }

  // The template files a parsed file names, in the order they stand in it: the ones it includes
  // ("template", needed as soon as it is checked) and the others (prefabs its components build,
  // needed later).
  void Named(const std::vector<NamedTemplate>& names, std::vector<size_t>& includes, std::vector<size_t>& others) {
    for (const NamedTemplate& n : names)
      if (File* f = Find(n.text->get_ref<const std::string&>()))
        (n.included ? includes : others).push_back(static_cast<size_t>(f - files.data()));
  }

  void Work(const Resources& res) {
    std::unique_lock lock(mutex);
    if (!listing) {
      // Listing the folders takes a while too: the first worker does it, off the game's thread.
      listing = true;
      lock.unlock();
      std::vector<std::string> paths = res.TemplatePaths(folders);
      lock.lock();
      files.reserve(paths.size());
      for (std::string& path : paths) files.push_back({std::move(path)});
      if (File* f = Find(first)) named.push_back(static_cast<size_t>(f - files.data()));
      listed = true;
      changed.notify_all();
    }
    changed.wait(lock, [&] { return listed || stop; });
    for (;;) {
      File* f = stop ? nullptr : NextWaiting();
      if (!f) return;
      f->state = State::reading;
      lock.unlock();
      const std::string file = f->path + ".json";
      ParsedFile parsed = res.ReadParsed(file);
      std::vector<size_t> includes, others;
      if (parsed.json) {
        // The file's own check too: it needs nothing else, and spares the game's thread.
        parsed.check = CheckTemplateFile(*parsed.json, file);
        FindNames(*parsed.json, parsed.names);
        Named(parsed.names, includes, others);
      }
      lock.lock();
      f->parsed = std::move(parsed);
      f->state = State::read;
      named.insert(named.begin(), includes.begin(), includes.end());
      named.insert(named.end(), others.begin(), others.end());
      changed.notify_all();
    }
  }

  // The file's parsed form, or nothing when it is not among the files or was taken before.
  std::optional<ParsedFile> Take(const Resources& res, std::string_view path) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return listed; });
    File* f = Find(path);
    if (!f) return std::nullopt;
    if (f->state == State::taken) return std::nullopt;
    if (f->state == State::waiting) {
      f->state = State::taken;
      lock.unlock();
      return res.ReadParsed(f->path + ".json");
    }
    changed.wait(lock, [&] { return f->state == State::read; });
    f->state = State::taken;
    return std::move(f->parsed);
  }

  // The template paths of the folders, as listed.
  std::vector<std::string> Paths() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return listed; });
    std::vector<std::string> out;
    out.reserve(files.size());
    for (const File& f : files) out.push_back(f.path);
    return out;
  }
};

Resources::~Resources() {
  if (!ahead_) return;
  {
    std::lock_guard lock(ahead_->mutex);
    ahead_->stop = true;
  }
  ahead_->changed.notify_all();
  for (std::thread& t : ahead_->workers) t.join();
}

void Resources::ReadAhead(const std::vector<std::string>& folders, std::string_view first, unsigned workers) {
  if (ahead_ || workers == 0) return;
  ahead_ = std::make_unique<Ahead>();
  ahead_->folders = folders;
  ahead_->first = first;
  for (unsigned i = 0; i < workers; ++i) ahead_->workers.emplace_back([this] { ahead_->Work(*this); });
}

unsigned Resources::ReadAheadWorkers() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return 0;  // the browser build has no threads: the game's thread reads every file when asked
#endif
  // A few: the files are many but small, and the game's own thread reads too. The cores counted
  // are those the process may run on: on one core, workers would only take turns with the game.
  unsigned cores = std::thread::hardware_concurrency();
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) cores = static_cast<unsigned>(CPU_COUNT(&set));
#endif
  return cores > 1 ? std::min(3u, cores - 1) : 0u;
}

const TemplateNode* Resources::Template(std::string_view path) {
  if (auto it = templates_.find(path); it != templates_.end()) return it->second.get();
  // A template that includes itself, directly or through others, could never be built.
  if (auto at = std::find(loading_.begin(), loading_.end(), path); at != loading_.end()) {
    lastError_ = "template cycle: ";
    for (auto it = at; it != loading_.end(); ++it) lastError_ += *it + ".json includes ";
    lastError_ += std::string(path) + ".json";
    Error("{}", lastError_);
    return nullptr;
  }
  const std::string file = std::string(path) + ".json";
  std::optional<ParsedFile> parsed;
  if (ahead_) parsed = ahead_->Take(*this, path);
  if (!parsed) parsed = ReadParsed(file);
  if (!parsed->readable) {
    lastError_ = "template " + std::string(path) + " not found under " + root_.string();
    Error("{}", lastError_);
    return nullptr;
  }
  if (!parsed->json) {
    lastError_ = parsed->error;
    Error("{}", lastError_);
    return nullptr;
  }
  auto node = std::make_unique<TemplateNode>();
  node->json = std::move(*parsed->json);  // moves the top value only: what `names` points at stays
  node->source = file;
  loading_.emplace_back(path);
  std::string cause;  // the first fault of an included template, which explains ours
  auto errors = FinishTemplateCheck(
      parsed->check ? std::move(*parsed->check) : CheckTemplateFile(node->json, node->source),
      [this, &cause](std::string_view p) -> const TemplateNode* {
        const TemplateNode* t = Template(p);
        if (!t && cause.empty()) cause = lastError_;
        return t;
      },
      &node->depth);
  loading_.pop_back();
  if (!errors.empty()) {
    for (auto& e : errors) Error("{}", e);
    lastError_ = cause.empty() ? errors.front() : errors.front() + " (" + cause + ")";
    return nullptr;
  }
  if (parsed->check) names_.emplace(std::string(path), std::move(parsed->names));
  return templates_.emplace(std::string(path), std::move(node)).first->second.get();
}

std::vector<std::string> Resources::TemplatePaths(const std::vector<std::string>& folders) const {
  std::vector<std::string> paths;
  for (const std::string& folder : folders) {
    std::error_code ec;
    const auto dir = Resolve(folder);
    if (!dir || !std::filesystem::is_directory(*dir, ec)) continue;
    const size_t skip = dir->generic_string().size();  // "root/Prefabs", the part each entry shares
    for (auto it = std::filesystem::recursive_directory_iterator(*dir, ec); !ec && it != std::filesystem::end(it);
         it.increment(ec)) {
      const std::string full = it->path().generic_string();
      if (!full.ends_with(".json") || full.size() <= skip + 5 || !it->is_regular_file(ec)) continue;
      paths.push_back(folder + full.substr(skip, full.size() - skip - 5));  // "Prefabs" + "/Sub/Name"
    }
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

namespace {

// The JSON path ("/components/0/prefab") of `target` below `j`, appended to `at`; false when it
// is not there.
bool PathOf(const Json& j, const Json* target, std::string& at) {
  if (&j == target) return true;
  const size_t mark = at.size();
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      at.append("/").append(it.key());
      if (PathOf(*it, target, at)) return true;
      at.resize(mark);
    }
  } else if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i) {
      at.append("/").append(std::to_string(i));
      if (PathOf(j[i], target, at)) return true;
      at.resize(mark);
    }
  }
  return false;
}

}  // namespace

std::vector<std::string> Resources::CheckAllTemplates(const std::vector<std::string>& folders) {
  std::vector<std::string> faults;
  const std::vector<std::string> paths = ahead_ && ahead_->folders == folders ? ahead_->Paths() : TemplatePaths(folders);
  for (const std::string& path : paths) {
    const TemplateNode* t = Template(path);
    if (!t) {
      faults.push_back(lastError_);
      continue;
    }
    // A field naming another template by path must name one that is there and sound.
    std::vector<NamedTemplate> names;
    if (auto it = names_.find(path); it != names_.end()) names = std::move(it->second);
    else FindNames(t->json, names);
    for (const NamedTemplate& n : names) {
      if (n.included || Template(n.text->get_ref<const std::string&>())) continue;
      std::string at;
      PathOf(t->json, n.text, at);
      faults.push_back(t->source + " at " + at + ": " + lastError_);
    }
  }
  return faults;
}

const Json* Resources::Values(std::string_view path) {
  if (auto it = values_.find(path); it != values_.end()) return it->second.get();
  const std::string file = std::string(path) + ".json";
  ParsedFile parsed = ReadParsed(file);
  if (!parsed.readable) {
    lastError_ = "values " + file + " not found under " + root_.string();
    Error("{}", lastError_);
    return nullptr;
  }
  if (!parsed.json) {
    lastError_ = parsed.error;
    Error("{}", lastError_);
    return nullptr;
  }
  auto* raw = values_.emplace(std::string(path), std::make_unique<Json>(std::move(*parsed.json))).first->second.get();
  return raw;
}

}  // namespace plat
