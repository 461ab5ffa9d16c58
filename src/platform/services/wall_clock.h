// The wall clock, local and universal. Tests replace it with a fixed or stepped clock.
#pragma once
#include <cstdint>

namespace plat {

class WallClock {
 public:
  virtual ~WallClock() = default;
  // Seconds since 1970-01-01 00:00:00 UTC (with a fraction).
  virtual double UtcNow() const = 0;
  // Offset of local time from universal time at that moment, in seconds (east positive).
  virtual int64_t LocalOffsetSeconds(double utc) const = 0;
  double LocalNow() const {
    const double u = UtcNow();
    return u + static_cast<double>(LocalOffsetSeconds(u));
  }
};

// The machine's clock and time zone.
class SystemWallClock final : public WallClock {
 public:
  double UtcNow() const override;
  int64_t LocalOffsetSeconds(double utc) const override;
};

// A clock that reads a set time and moves only when told; for tests and headless runs.
class FixedWallClock final : public WallClock {
 public:
  FixedWallClock(double utc = 1767225600.0 /* 2026-01-01 UTC */, int64_t offset = 0) : utc_(utc), offset_(offset) {}
  double UtcNow() const override { return utc_; }
  int64_t LocalOffsetSeconds(double) const override { return offset_; }
  void Set(double utc) { utc_ = utc; }
  void SetOffset(int64_t offset) { offset_ = offset; }
  void Advance(double seconds) { utc_ += seconds; }
  // Sets the clock so that local time reads that moment (seconds since 1970 in local time).
  void SetLocal(double local) { utc_ = local - static_cast<double>(offset_); }

 private:
  double utc_;
  int64_t offset_;
};

}  // namespace plat
