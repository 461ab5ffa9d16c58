// The match simulator: plays N seeded headless matches of a mode with a chosen policy for the
// human fighter, prints the figures a designer tunes by, and writes a CSV of every match and an
// SVG report. Every match runs in its own process (the game's managers are process-wide), as
// many at once as --jobs allows; a match depends only on its seed, so the rows are the same
// whatever the number of jobs.
//
//   build/simulate --mode normal --matches 200 --policy novice --played 0-2 --csv n.csv --svg n.svg
#include <CLI/CLI.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>

#include "party.h"
#include "report.h"
#include "sim.h"

namespace {

namespace fs = std::filesystem;

// The value RunAll keeps for each live child, keyed by its process id. `task` indexes both the
// task list and the results, so a record lands in its own place whatever order the children end
// in.
struct Running {
  size_t task;
  fs::path out;
};

// One match to play: its seed and its options (the stage differs from task to task).
struct Task {
  uint64_t seed;
  // Each task holds its own copy, so main can set one task's stage without touching the others.
  sim::MatchOptions options;
};

// Runs one match in a child process that writes its record to `out`; returns the child's id.
using Runner = sim::MatchRecord (*)(uint64_t, const sim::MatchOptions&);

// The parent gets the child's id back at once, or a negative value when the fork fails. The child
// never returns from here: it plays, writes its record and leaves through _exit, and its exit code
// tells RunAll whether to read the file.
pid_t Spawn(Runner run, uint64_t seed, const sim::MatchOptions& o, const fs::path& out) {
  // Text still waiting in the stdio buffers would be copied into the child by fork and could then
  // be printed twice.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  int rc = 1;
  {
    const sim::MatchRecord r = run(seed, o);
    // The enclosing braces close this stream before _exit, which runs no destructors and would
    // lose text still buffered in it.
    std::ofstream f(out);
    sim::Write(f, r);
    if (f) rc = 0;
  }
  // The child's own id is in this name, and it must be spelled as in HeadlessGame's constructor.
  // The game is already destroyed here, because the runner has returned.
  fs::remove_all(fs::temp_directory_path() / ("brawler_simulate_" + std::to_string(getpid())));
  // Unlike exit, this skips the exit handlers and static destructors that the child inherited from
  // the parent.
  _exit(rc);
}

// Plays the tasks, `jobs` at a time; the records come back in the tasks' order.
std::optional<std::vector<sim::MatchRecord>> RunAll(Runner run, const std::vector<Task>& tasks, int jobs,
                                                    bool progress) {
  std::error_code ec;
  // The parent's id keeps the record files of simulators running side by side apart.
  const fs::path dir = fs::temp_directory_path() / ("brawler_simulate_run_" + std::to_string(getpid()));
  fs::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "simulate: cannot make %s: %s\n", dir.c_str(), ec.message().c_str());
    return std::nullopt;
  }
  const int count = static_cast<int>(tasks.size());
  std::map<pid_t, Running> running;
  // Sized up front and filled by task index; an entry stays empty until its match has delivered a
  // record.
  std::vector<std::optional<sim::MatchRecord>> results(tasks.size());
  int next = 0, done = 0, failed = 0;
  while (done < count) {
    // Tops up the running children: with 10 tasks and 4 jobs the first pass starts tasks 0 to 3,
    // and later each child that ends makes room for one more.
    while (next < count && static_cast<int>(running.size()) < jobs) {
      const Task& t = tasks[static_cast<size_t>(next)];
      const fs::path out = dir / (std::to_string(next) + ".txt");
      const pid_t pid = Spawn(run, t.seed, t.options, out);
      if (pid < 0) {
        std::perror("simulate: fork");
        return std::nullopt;
      }
      running[pid] = {static_cast<size_t>(next), out};
      ++next;
    }
    int status = 0;
    // Blocks until some child ends, whichever is first, so matches finish in no fixed order.
    const pid_t pid = wait(&status);
    if (pid < 0) break;
    auto it = running.find(pid);
    if (it == running.end()) continue;
    // Copied out first, because the erase makes the iterator invalid.
    const Running r = it->second;
    running.erase(it);
    ++done;
    std::ifstream in(r.out);
    // The exit code means something only after a normal exit, so a child killed by a signal is
    // counted as failed without its file being read.
    auto record = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? sim::Read(in) : std::nullopt;
    // A runner whose game never got started returns a record without fighters, and its child can
    // still exit with 0; this catches that case.
    if (!record || record->fighters.empty()) {
      ++failed;
      std::fprintf(stderr, "\nsimulate: the match of seed %llu failed\n",
                   static_cast<unsigned long long>(tasks[r.task].seed));
    } else {
      results[r.task] = std::move(record);
    }
    if (progress) std::fprintf(stderr, "\r%d / %d matches", done, count);
  }
  if (progress) std::fprintf(stderr, "\n");
  fs::remove_all(dir, ec);
  // One failed match voids the whole result, so the figures are not drawn from a partial set. The
  // other matches are still played first, which names each failing seed.
  if (failed) return std::nullopt;
  std::vector<sim::MatchRecord> out;
  for (auto& r : results) out.push_back(std::move(*r));
  return out;
}

// "--stage": a stage, a range such as 1-10, or a list of both such as 1,11,21-25.
std::optional<std::vector<int>> ParseStages(const std::string& text) {
  std::vector<int> stages;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, ',');) {
    int from = 0, to = 0;
    char dash = 0, extra = 0;
    // The fourth conversion exists to catch trailing text. "5" converts 1 item and "1-10" converts
    // 3, while "5x" gives 2 and "1-10x" gives 4, and both are refused. An empty part, as in
    // "1,,2", converts nothing and is refused too.
    const int n = std::sscanf(part.c_str(), "%d%c%d%c", &from, &dash, &to, &extra);
    if (n == 1) to = from;
    else if (n != 3 || dash != '-') return std::nullopt;
    if (from < 1 || to < from) return std::nullopt;
    // Duplicates stay: "3,2-4" gives 3, 2, 3, 4, so stage 3 is played twice for each seed.
    for (int s = from; s <= to; ++s) stages.push_back(s);
  }
  if (stages.empty()) return std::nullopt;
  return stages;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Plays seeded headless matches and reports how they went"};
  std::string mode = "normal", policy = "ai", played = "3", stage, csv, svg;
  uint64_t seed = 1;
  int matches = 200;
  // hardware_concurrency may answer 0 when the count is unknown; RunAll needs at least one job to
  // make progress.
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  sim::MatchOptions o;
  cli.add_option("--mode", mode, "normal, stage, towerDefence or teamSurvival")->capture_default_str();
  cli.add_option("--matches,-n", matches, "how many matches")->capture_default_str()->check(CLI::Range(1, 100000));
  cli.add_option("--seed", seed, "the first match's seed; match k plays seed + k")->capture_default_str();
  cli.add_option("--policy", policy,
                 "the human: ai (computer control), passive, novice (random drags) or centre "
                 "(a sensible newcomer)")
      ->capture_default_str();
  cli.add_option("--stage", stage,
                 "stage mode: the stage, a range such as 1-40 or a list such as 1,11,21; every "
                 "stage plays every seed, with the levels its earlier stages' gold buys");
  cli.add_option("--played", played, "the human's games played before the match, or a range such as 0-2 "
                                     "(taken in turn by seed); below 3 are the beginner games")
      ->capture_default_str();
  cli.add_option("--jobs,-j", jobs, "matches run at once (default: the number of cores)")->check(CLI::Range(1, 1024));
  cli.add_option("--limit", o.limit, "game seconds after which a match counts as undecided")->capture_default_str();
  cli.add_option("--csv", csv, "write one row per match to this file");
  cli.add_option("--svg", svg, "write the report's charts to this file");
  bool quiet = false, throws = false, drag = false;
  cli.add_flag("--quiet,-q", quiet, "no progress line");
  cli.add_flag("--throws", throws, "print how far one hit throws, by attack and defence level and charge");
  cli.add_flag("--quick-drag", drag, "check that a quick drag and release keeps the human on the floor "
                                     "(one match per seed, eight directions in turn)");
  sim::PartyArgs party;
  sim::AddPartyOptions(cli, party);
  CLI11_PARSE(cli, argc, argv);

  // The tournament has a mode name but is refused like an unknown one. Bad arguments exit with 2,
  // a failed run or file with 1.
  const auto m = core::GameModeFromName(mode);
  if (!m || *m == core::GameMode::tournament) {
    std::fprintf(stderr, "simulate: unknown mode \"%s\" (normal, stage, towerDefence, teamSurvival)\n", mode.c_str());
    return 2;
  }
  o.mode = *m;
  const auto p = sim::PolicyFromName(policy);
  if (!p) {
    std::fprintf(stderr, "simulate: unknown policy \"%s\" (ai, passive, novice, centre)\n", policy.c_str());
    return 2;
  }
  o.policy = *p;
  if (!sim::ApplyPartyOptions(party, o)) return 2;
  // "0-2" fills both ends; "3" fills only the first, which is then copied to the second. PlayedFor
  // picks from the range by seed: with 0-2, seed 7 gives 0 + 7 % 3 = 1 game played.
  const int parts = std::sscanf(played.c_str(), "%d-%d", &o.playedFrom, &o.playedTo);
  if (parts == 1) o.playedTo = o.playedFrom;
  if (parts < 1 || o.playedFrom < 0 || o.playedTo < o.playedFrom) {
    std::fprintf(stderr, "simulate: --played wants a count or a range from-to, not \"%s\"\n", played.c_str());
    return 2;
  }

  // Stage 0 stands for none chosen: the task loop still runs once, and the match start leaves the
  // profile's stage and levels alone. ParseStages accepts only 1 and up, so the two can't be
  // confused.
  std::vector<int> stages{0};
  if (!stage.empty()) {
    const auto parsed = ParseStages(stage);
    if (!parsed || o.mode != core::GameMode::stage) {
      std::fprintf(stderr, "simulate: --stage wants stage mode and a stage, a range from-to or a list, not \"%s\"\n",
                   stage.c_str());
      return 2;
    }
    stages = *parsed;
  }

  if (throws) {
    std::cout << sim::ThrowTable();
    return 0;
  }
  std::vector<Task> tasks;
  // All seeds of one stage come before the next stage, and the records keep that order: `--stage
  // 1-3 --matches 200` makes 600 tasks, with stage 2 starting at index 200.
  for (int s : stages)
    for (int k = 0; k < matches; ++k) {
      tasks.push_back({seed + static_cast<uint64_t>(k), o});
      tasks.back().options.stage = s;
    }
  const auto records = RunAll(drag ? sim::RunQuickDrag : sim::RunMatch, tasks, jobs, !quiet && tasks.size() > 1);
  if (!records) return 1;
  if (drag) {
    // RunQuickDrag reuses humanWon to mean that the human was alive and still on the floor at the
    // end.
    const auto stayed = std::count_if(records->begin(), records->end(), [](const sim::MatchRecord& r) { return r.humanWon; });
    std::cout << core::GameModeName(o.mode)
              << ", quick drag of 0.25 s and release from the start place: stayed on the floor in " << stayed << " of "
              << records->size() << " starts\n";
    for (const auto& r : *records)
      if (!r.humanWon) {
        std::cout << "  fell: seed " << r.seed;
        if (r.stage > 0) std::cout << ", stage " << r.stage;
        // Must match the angle in RunQuickDrag, which is seed % 8 steps of an eighth turn: seed 11
        // gives step 3, so 135 degrees.
        std::cout << ", direction " << (r.seed % 8) * 45 << " degrees\n";
      }
  } else {
    std::cout << sim::Summary(*records, o);
    if (o.humans >= 2) std::cout << sim::PartySummary(*records, o);
  }
  // The files come after the printed summary, so a path that can't be written costs the exit code
  // but not the figures.
  if (!csv.empty() && !sim::WriteCsv(csv, *records, o)) {
    std::fprintf(stderr, "simulate: cannot write %s\n", csv.c_str());
    return 1;
  }
  if (!svg.empty() && !sim::WriteSvg(svg, *records, o)) {
    std::fprintf(stderr, "simulate: cannot write %s\n", svg.c_str());
    return 1;
  }
  return 0;
}
