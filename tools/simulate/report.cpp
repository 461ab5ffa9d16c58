/*
 * Turns the records of a run into three outputs: a CSV table, a text summary and an SVG page of
 * bar charts. Each output walks the same match records on its own, so they can be made in any
 * order. Small extractors pull one figure per match into a vector, which Spread condenses to
 * quantiles for the text and Histogram sorts into bins for the picture. Both the summary and the
 * page ask LastStanding whether ranks and win rates by level apply; in the other modes the summary
 * reports waves, grouped by stage, instead.
 */
#include "report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "gear/ItemTally.h"

namespace sim {

namespace {

bool LastStanding(const MatchOptions& o) { return o.mode == core::GameMode::normal || o.mode == core::GameMode::tournament; }

// The buffer bounds the result: snprintf cuts off anything beyond 63 characters rather than
// overrunning it.
std::string Num(double v, int decimals = 2) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// The q-quantile (0 … 1) of `v`, by the nearest rank; 0 for no values.
double Quantile(std::vector<double> v, double q) {
  // `v` is a copy, so sorting it leaves the caller's order alone.
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  // Rank ceil(q * n), less one for the index: of 5 values, q 0.5 gives ceil(2.5) - 1 = 2, the
  // third. The clamp turns the -1 of q = 0 into 0. An even count gives the lower middle value (4
  // values: index 1), unlike the median in PartyFiguresOf.
  const size_t k = static_cast<size_t>(std::clamp(std::ceil(q * v.size()) - 1, 0.0, v.size() - 1.0));
  return v[k];
}

// "-" stands for "nothing to divide by", which keeps an empty group apart from a true 0.0 %.
// Percent(1, 8) gives "12.5 %".
std::string Percent(int part, int whole) { return whole ? Num(100.0 * part / whole, 1) + " %" : "-"; }

// `field` picks the member to print, so one function serves several columns. Without a human
// record the cell stays empty rather than showing a 0.
std::string HumanField(const MatchRecord& m, int FighterRecord::*field) {
  const FighterRecord* me = m.Human();
  return me ? std::to_string(me->*field) : "";
}

// Per attack or defence level: how many fighters had it and how many of them won (rank 1 of a
// last-one-standing match).
struct LevelRate {
  int fighters = 0;
  int wins = 0;
};
// Every fighter record counts, the computer fighters' as well as the human's. The map keeps the
// levels in ascending order for the text and the charts.
std::map<int, LevelRate> WinsBy(const std::vector<MatchRecord>& matches, int FighterRecord::*level) {
  std::map<int, LevelRate> by;
  for (const auto& m : matches)
    for (const auto& f : m.fighters) {
      // The first fighter of a level creates its entry with zero counts, so a level in the result
      // has at least one fighter.
      LevelRate& l = by[f.*level];
      ++l.fighters;
      if (f.rank == 1) ++l.wins;
    }
  return by;
}

// Undecided matches are included, with the length they had reached at the limit.
std::vector<double> Lengths(const std::vector<MatchRecord>& ms) {
  std::vector<double> v;
  for (const auto& m : ms) v.push_back(m.length);
  return v;
}
// A negative time marks a match without a knock-out. Those are left out, so the result can be
// shorter than the list of matches, or empty.
std::vector<double> FirstKos(const std::vector<MatchRecord>& ms) {
  std::vector<double> v;
  for (const auto& m : ms)
    if (m.firstKo >= 0) v.push_back(m.firstKo);
  return v;
}
std::vector<double> Survivals(const std::vector<MatchRecord>& ms) {
  std::vector<double> v;
  for (const auto& m : ms) v.push_back(m.HumanSurvival());
  return v;
}

// The empty case is caught here because Quantile would return 0, which would read like a real
// time.
std::string Spread(const std::vector<double>& v) {
  if (v.empty()) return "none";
  return "median " + Num(Quantile(v, 0.5), 1) + " s (10 % " + Num(Quantile(v, 0.1), 1) + ", 90 % " +
         Num(Quantile(v, 0.9), 1) + ", max " + Num(Quantile(v, 1), 1) + ")";
}

// How the human's first lives ended, the kinds that ended any, by share: "fall 40.0 %, full 20.0 %".
std::string HumanFalls(const std::vector<const MatchRecord*>& ms) {
  // Indexed by KoKind; slot 0 (none) stays unused, and the loop that prints starts at 1.
  std::vector<int> kinds(kKoKindCount, 0);
  int total = 0;
  for (const MatchRecord* m : ms)
    if (const FighterRecord* me = m->Human(); me && me->ko != KoKind::none) {
      ++kinds[static_cast<int>(me->ko)];
      ++total;
    }
  // Whatever was not counted as ended makes up this share. With 10 matches, 4 ended by "fall" and
  // 2 by "full", the text is "40.0 % stood to the end, full 20.0 %, fall 40.0 %": the kinds follow
  // the enum's order, not their size.
  std::string s = Percent(static_cast<int>(ms.size()) - total, static_cast<int>(ms.size())) + " stood to the end";
  for (int k = 1; k < kKoKindCount; ++k)
    if (kinds[k]) s += ", " + std::string(kKoKindNames[k]) + ' ' + Percent(kinds[k], static_cast<int>(ms.size()));
  return s;
}

// The wave-mode lines: won, the wave reached, and per wave the share of matches that reached it.
void WaveLines(std::ostream& s, const std::vector<const MatchRecord*>& ms, const std::string& indent) {
  std::vector<double> waves, lengths;
  int won = 0, most = 0;
  for (const MatchRecord* m : ms) {
    waves.push_back(m->wave);
    lengths.push_back(m->length);
    if (m->humanWon) ++won;
    // Matches of different stages can have different numbers of waves, so the table runs to the
    // longest.
    most = std::max(most, m->waves);
  }
  const int n = static_cast<int>(ms.size());
  s << indent << "won " << Percent(won, n) << ", wave reached median " << Num(Quantile(waves, 0.5), 0) << " of " << most
    << " (max " << Num(Quantile(waves, 1), 0) << "), length median " << Num(Quantile(lengths, 0.5), 1) << " s\n";
  s << indent << "reached wave";
  for (int w = 1; w <= most; ++w) {
    // Cumulative: a match counts for each wave up to the one it reached. Waves reached 2, 3 and 3
    // give 100.0 % for waves 1 and 2 and 66.7 % for wave 3.
    const int reached =
        static_cast<int>(std::count_if(ms.begin(), ms.end(), [w](const MatchRecord* m) { return m->wave >= w; }));
    s << ' ' << w << ':' << Percent(reached, n);
  }
  s << '\n' << indent << "human's first life: " << HumanFalls(ms) << '\n';
}

}  // namespace

// The list is built on the first call and kept for the rest of the program, so the returned
// reference stays valid. The order of the entries is the order of the CSV's columns, for the
// header and the rows alike.
const std::vector<Column>& MatchColumns() {
  static const std::vector<Column> columns = [] {
    std::vector<Column> c = {
        {"seed", [](const MatchRecord& m, const MatchOptions&) { return std::to_string(m.seed); }},
        {"mode", [](const MatchRecord&, const MatchOptions& o) { return std::string(core::GameModeName(o.mode)); }},
        {"policy", [](const MatchRecord&, const MatchOptions& o) { return std::string(PolicyName(o.policy)); }},
        {"played", [](const MatchRecord& m, const MatchOptions&) { return std::to_string(m.played); }},
        {"fighters", [](const MatchRecord& m, const MatchOptions&) { return std::to_string(m.fighters.size()); }},
        {"decided", [](const MatchRecord& m, const MatchOptions&) { return std::string(m.decided ? "1" : "0"); }},
        {"length_s", [](const MatchRecord& m, const MatchOptions&) { return Num(m.length); }},
        {"first_ko_s",
         [](const MatchRecord& m, const MatchOptions&) { return m.firstKo < 0 ? std::string() : Num(m.firstKo); }},
        {"human_survival_s", [](const MatchRecord& m, const MatchOptions&) { return Num(m.HumanSurvival()); }},
        {"human_rank", [](const MatchRecord& m, const MatchOptions&) { return HumanField(m, &FighterRecord::rank); }},
        {"human_kos", [](const MatchRecord& m, const MatchOptions&) { return HumanField(m, &FighterRecord::kos); }},
        {"human_attack_lv",
         [](const MatchRecord& m, const MatchOptions&) { return HumanField(m, &FighterRecord::attackLv); }},
        {"human_defence_lv",
         [](const MatchRecord& m, const MatchOptions&) { return HumanField(m, &FighterRecord::defenceLv); }},
        {"human_ko",
         [](const MatchRecord& m, const MatchOptions&) {
           // The cell is empty when the human's first life has no knock-out kind, so the word
           // "none" does not appear in the table.
           const FighterRecord* me = m.Human();
           return std::string(me && me->ko != KoKind::none ? kKoKindNames[static_cast<int>(me->ko)] : "");
         }},
        {"human_won", [](const MatchRecord& m, const MatchOptions&) { return std::string(m.humanWon ? "1" : "0"); }},
        {"wave", [](const MatchRecord& m, const MatchOptions&) { return std::to_string(m.wave); }},
        {"waves", [](const MatchRecord& m, const MatchOptions&) { return std::to_string(m.waves); }},
        {"stage", [](const MatchRecord& m, const MatchOptions&) { return std::to_string(m.stage); }},
    };
    // One count per knock-out kind.
    for (int k = 1; k < kKoKindCount; ++k)
      c.push_back({std::string("ko_") + kKoKindNames[k], [k](const MatchRecord& m, const MatchOptions&) {
                     // `k` is captured by value because the function is called long after the loop
                     // has ended.
                     return std::to_string(m.KoCount(static_cast<KoKind>(k)));
                   }});
    // Pickups, uses and knock-outs per item kind.
    const std::pair<const char*, int ItemRecord::*> counts[] = {
        {"pickups", &ItemRecord::pickups}, {"uses", &ItemRecord::uses}, {"kos", &ItemRecord::knockOuts}};
    // Columns are grouped by item kind, three to a kind, and `k` serves both as the core::ItemType
    // that names the column and as the index into the record's items.
    for (int k = 0; k < kItemKindCount; ++k)
      for (const auto& [what, field] : counts)
        c.push_back({std::string("item_") + gear::ItemTally::KindName(static_cast<core::ItemType>(k)) + "_" + what,
                     [k, field = field](const MatchRecord& m, const MatchOptions&) {
                       // `field` reaches this function through a capture with an initialiser,
                       // since C++17 does not let a lambda capture a structured binding by its
                       // plain name.
                       return std::to_string(m.items[k].*field);
                     }});
    return c;
  }();
  return columns;
}

// Cells are written without quoting, so the value of a column must not contain a comma or a line
// break. An existing file at `path` is replaced.
bool WriteCsv(const std::string& path, const std::vector<MatchRecord>& matches, const MatchOptions& o) {
  std::ofstream out(path);
  if (!out) return false;
  const auto& cols = MatchColumns();
  for (size_t i = 0; i < cols.size(); ++i) out << (i ? "," : "") << cols[i].name;
  out << '\n';
  for (const auto& m : matches) {
    for (size_t i = 0; i < cols.size(); ++i) out << (i ? "," : "") << cols[i].value(m, o);
    out << '\n';
  }
  // Stream errors stick, so one test here stands in for a test after each write.
  return static_cast<bool>(out);
}

std::string Summary(const std::vector<MatchRecord>& matches, const MatchOptions& o) {
  std::ostringstream s;
  const int n = static_cast<int>(matches.size());
  const int undecided = static_cast<int>(std::count_if(matches.begin(), matches.end(), [](const MatchRecord& m) { return !m.decided; }));
  s << core::GameModeName(o.mode) << ", human " << PolicyName(o.policy) << ", played games " << o.playedFrom;
  if (o.playedTo != o.playedFrom) s << " to " << o.playedTo;
  s << ": " << n << " matches, " << undecided << " undecided after " << Num(o.limit, 0) << " s\n";
  s << "  match length       " << Spread(Lengths(matches)) << '\n';
  s << "  first knock-out    " << Spread(FirstKos(matches)) << '\n';
  s << "  human survives     " << Spread(Survivals(matches)) << '\n';
  if (LastStanding(o)) {
    std::map<int, int> ranks;
    // `counted` is the number of matches that have a human record, and it is the base of both
    // shares below.
    int top = 0, wins = 0, counted = 0;
    for (const auto& m : matches)
      if (const FighterRecord* me = m.Human()) {
        ++counted;
        ++ranks[me->rank];
        if (me->rank == 1) ++wins;
        // Top half by doubling the rank: of 8 fighters ranks 1 to 4 count, of 5 only ranks 1 and
        // 2.
        if (2 * me->rank <= static_cast<int>(m.fighters.size())) ++top;
      }
    s << "  human rank 1       " << Percent(wins, counted) << ", top half " << Percent(top, counted) << '\n';
    // Consecutive seeds play each of the played counts once: together, one player's games.
    if (const int span = o.playedTo - o.playedFrom + 1; span > 1 && n >= span) {
      // Relies on the matches being in seed order. Only whole groups count: played games 3 to 5
      // make a span of 3, so 10 matches give 3 players and the tenth is left out.
      int players = 0, anyWin = 0;
      for (int i = 0; i + span <= n; i += span, ++players)
        if (std::any_of(matches.begin() + i, matches.begin() + i + span,
                        [](const MatchRecord& m) { return m.humanWon; }))
          ++anyWin;
      s << "  won at least one of " << span << " games in a row (" << players
        << " players): " << Percent(anyWin, players) << '\n';
    }
    s << "  human ranks       ";
    for (auto& [rank, count] : ranks) s << ' ' << rank << ':' << count;
    s << '\n';
    // std::pair turns each label into a const char*, which gives both entries the same type; a
    // braced list in a range-for needs that.
    for (auto [label, field] : {std::pair{"attack", &FighterRecord::attackLv}, std::pair{"defence", &FighterRecord::defenceLv}}) {
      s << "  wins by " << label << " level";
      for (auto& [lv, rate] : WinsBy(matches, field)) s << "  " << lv << ": " << Percent(rate.wins, rate.fighters) << " of " << rate.fighters;
      s << '\n';
    }
  } else {
    // Holds pointers into `matches`, which does not change while they are in use.
    std::map<int, std::vector<const MatchRecord*>> byStage;
    for (const auto& m : matches) byStage[m.stage].push_back(&m);
    if (byStage.size() == 1) {
      WaveLines(s, byStage.begin()->second, "  ");
    } else {
      // With several stages the totals over all of them come first, then a block for each stage in
      // ascending order.
      std::vector<const MatchRecord*> all;
      all.reserve(matches.size());
      for (const auto& m : matches) all.push_back(&m);
      s << "  all stages:\n";
      WaveLines(s, all, "    ");
      for (const auto& [stage, ms] : byStage) {
        // A stage gets its entry along with its first match, so front() exists. That match's human
        // levels are shown for the whole stage.
        const FighterRecord* me = ms.front()->Human();
        s << "  stage " << stage;
        if (me) s << " (human attack " << me->attackLv << ", defence " << me->defenceLv << ")";
        s << ":\n";
        WaveLines(s, ms, "    ");
      }
    }
  }
  // The knock-outs of all kinds together are the base of the shares; with none at all, Percent
  // prints "-" for each kind.
  int total = 0;
  std::vector<int> kinds(kKoKindCount, 0);
  for (const auto& m : matches)
    for (int k = 1; k < kKoKindCount; ++k) {
      kinds[k] += m.KoCount(static_cast<KoKind>(k));
      total += m.KoCount(static_cast<KoKind>(k));
    }
  s << "  knock-outs (" << total << ")";
  for (int k = 1; k < kKoKindCount; ++k) s << "  " << kKoKindNames[k] << ' ' << Percent(kinds[k], total);
  s << '\n';
  s << "  items (pickups / uses / knock-outs)";
  for (int k = 0; k < kItemKindCount; ++k) {
    ItemRecord sum;
    for (const auto& m : matches) {
      sum.pickups += m.items[k].pickups;
      sum.uses += m.items[k].uses;
      sum.knockOuts += m.items[k].knockOuts;
    }
    s << "  " << gear::ItemTally::KindName(static_cast<core::ItemType>(k)) << ' ' << sum.pickups << '/' << sum.uses
      << '/' << sum.knockOuts;
  }
  s << '\n';
  return s.str();
}

namespace {

// A page of bar charts, two to a row.
class SvgPage {
 public:
  static constexpr int kW = 460, kH = 240;

  // Draws one bar per value and needs a label for each. The tallest bar sets the scale, so heights
  // cannot be compared between charts.
  void Chart(const std::string& title, const std::vector<std::string>& labels, const std::vector<double>& values,
             const std::string& unit) {
    // The running count gives the place: the second chart lands at x 500, y 20, the third starts a
    // new row at x 20, y 290.
    const int x0 = (count_ % 2) * (kW + 20) + 20, y0 = (count_ / 2) * (kH + 30) + 20;
    ++count_;
    body_ << "<g transform='translate(" << x0 << ',' << y0 << ")'>"
          << "<rect width='" << kW << "' height='" << kH << "' fill='#fafafa' stroke='#ccc'/>"
          << "<text x='10' y='20' font-size='14' font-weight='bold'>" << title << "</text>";
    // The tiny floor keeps the division below defined when all values are 0; the bars then have
    // height 0.
    const double top = std::max(1e-9, *std::max_element(values.begin(), values.end()));
    const double slot = (kW - 40.0) / std::max<size_t>(1, values.size());
    for (size_t i = 0; i < values.size(); ++i) {
      // The tallest bar is 170 high on a baseline at y 210, so it ends at y 40, under the title.
      const double h = (kH - 70.0) * values[i] / top;
      const double x = 20 + i * slot;
      // In SVG y grows downwards, so a bar starts at the baseline minus its height. The minimum
      // width of 1 keeps bars visible when there are many.
      body_ << "<rect x='" << x + 1 << "' y='" << kH - 30 - h << "' width='" << std::max(1.0, slot - 2) << "' height='" << h
            << "' fill='#4a8fd0'><title>" << labels[i] << ": " << Num(values[i], 1) << unit << "</title></rect>";
      // Up to 16 bars are all labelled; beyond that labels are thinned so they do not overlap: 100
      // bars give a step of 100 / 8 + 1 = 13.
      if (values.size() <= 16 || i % (values.size() / 8 + 1) == 0)
        body_ << "<text x='" << x + slot / 2 << "' y='" << kH - 14 << "' font-size='10' text-anchor='middle'>" << labels[i]
              << "</text>";
      if (values.size() <= 12)
        body_ << "<text x='" << x + slot / 2 << "' y='" << kH - 34 - h << "' font-size='10' text-anchor='middle'>"
              << Num(values[i], values[i] < 10 ? 1 : 0) << unit << "</text>";
    }
    body_ << "</g>\n";
  }

  // A histogram of `v` in bins of `width` seconds.
  void Histogram(const std::string& title, const std::vector<double>& v, double width) {
    // No values still give a chart, with two empty bins.
    const double top = v.empty() ? width : *std::max_element(v.begin(), v.end());
    // The extra bin takes the largest value: with a width of 10, a top of 95 gives bins 0 to 9 and
    // a top of 100 gives bins 0 to 10.
    const size_t bins = static_cast<size_t>(top / width) + 1;
    std::vector<double> counts(bins, 0);
    std::vector<std::string> labels(bins);
    for (double x : v) counts[std::min(bins - 1, static_cast<size_t>(x / width))] += 1;
    // A bin is labelled with its lower edge, so "20" at width 10 covers 20 up to, but not
    // including, 30.
    for (size_t i = 0; i < bins; ++i) labels[i] = Num(i * width, 0);
    Chart(title, labels, counts, "");
  }

  // The page's height depends on the number of charts, so this must be called after the last Chart
  // or Histogram.
  bool Write(const std::string& path, const std::string& heading) const {
    std::ofstream out(path);
    // Rounds up, so an odd last chart gets a row of its own: 7 charts need 4 rows, a height of 4 *
    // 270 + 50 = 1130, with the heading as a line at the foot.
    const int rows = (count_ + 1) / 2;
    out << "<svg xmlns='http://www.w3.org/2000/svg' width='" << 2 * kW + 60 << "' height='" << rows * (kH + 30) + 50
        << "' font-family='sans-serif'>\n<text x='20' y='" << rows * (kH + 30) + 35 << "' font-size='12'>" << heading
        << "</text>\n"
        << body_.str() << "</svg>\n";
    return static_cast<bool>(out);
  }

 private:
  std::ostringstream body_;
  // Charts drawn so far; it places the next one and sets the page's height.
  int count_ = 0;
};

}  // namespace

// The order of the calls is the order on the page, row by row. Last-one-standing modes get seven
// charts, the others four.
bool WriteSvg(const std::string& path, const std::vector<MatchRecord>& matches, const MatchOptions& o) {
  SvgPage page;
  page.Histogram("match length (s)", Lengths(matches), 10);
  page.Histogram("first knock-out (s)", FirstKos(matches), 2);
  page.Histogram("human survives (s)", Survivals(matches), 10);
  if (LastStanding(o)) {
    std::map<int, int> ranks;
    for (const auto& m : matches)
      if (const FighterRecord* me = m.Human()) ++ranks[me->rank];
    std::vector<std::string> labels;
    std::vector<double> values;
    for (auto& [rank, count] : ranks) {
      labels.push_back(std::to_string(rank));
      values.push_back(count);
    }
    page.Chart("human's rank", labels, values, "");
    for (auto [title, field] : {std::pair{"win rate by attack level", &FighterRecord::attackLv},
                                std::pair{"win rate by defence level", &FighterRecord::defenceLv}}) {
      // The two vectors are shared by the rank chart and both level charts, so they are emptied
      // before each refill.
      labels.clear();
      values.clear();
      for (auto& [lv, rate] : WinsBy(matches, field)) {
        labels.push_back(std::to_string(lv));
        values.push_back(rate.fighters ? 100.0 * rate.wins / rate.fighters : 0);
      }
      page.Chart(title, labels, values, "%");
    }
  }
  std::vector<std::string> labels;
  std::vector<double> values;
  // Starts at 1 because kind 0 is "none", which is no knock-out.
  for (int k = 1; k < kKoKindCount; ++k) {
    labels.push_back(kKoKindNames[k]);
    double c = 0;
    for (const auto& m : matches) c += m.KoCount(static_cast<KoKind>(k));
    values.push_back(c);
  }
  page.Chart("knock-outs by push kind", labels, values, "");
  return page.Write(path, std::string(core::GameModeName(o.mode)) + ", human " + PolicyName(o.policy) + ", " +
                              std::to_string(matches.size()) + " matches");
}

}  // namespace sim
