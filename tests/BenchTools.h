// Timing shared by the benchmarks (separate programs, not tests). The machine may be busy with
// other work, so they measure process CPU time rather than wall time, run our path and its
// anchor in alternating order round by round, drop the first rounds and report medians and
// minima. Header only, standard library and POSIX only.
#pragma once

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace benchtools {

// CPU time of this process, all threads, user and system, in seconds.
inline double cpuSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline double minimum(const std::vector<double> &values)
{
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

// CPU seconds of each measured round of both passes.
struct SPairTimes
{
    std::vector<double> ours;
    std::vector<double> anchor;
};

// A pass answers its CPU seconds; passes that run in this process can use timed().
inline double timed(const std::function<void()> &work)
{
    const double start = cpuSeconds();
    work();
    return cpuSeconds() - start;
}

// warmup + rounds rounds; round r runs our pass first when r is even, the anchor first
// otherwise. The warm-up rounds are not kept.
inline SPairTimes interleave(int rounds, int warmup, const std::function<double()> &ours,
    const std::function<double()> &anchor)
{
    SPairTimes times;
    for (int r = 0; r < warmup + rounds; ++r) {
        double a = 0, b = 0;
        if (r % 2 == 0) {
            a = ours();
            b = anchor();
        } else {
            b = anchor();
            a = ours();
        }
        if (r >= warmup) {
            times.ours.push_back(a);
            times.anchor.push_back(b);
        }
    }
    return times;
}

// One line per comparison; the ratio is that of the medians.
inline double report(const std::string &what, const std::string &anchorName, const SPairTimes &t,
    double unit = 1e3, const char *unitName = "ms")
{
    const double ratio = median(t.ours) / median(t.anchor);
    std::printf("%-44s %9.2f %s (min %9.2f)   %-22s %9.2f %s (min %9.2f)   ratio %.2f\n",
        what.c_str(), median(t.ours) * unit, unitName, minimum(t.ours) * unit, anchorName.c_str(),
        median(t.anchor) * unit, unitName, minimum(t.anchor) * unit, ratio);
    return ratio;
}

// One pass run in a child process of its own, so that its peak memory is its own.
struct SChildPass
{
    double cpu = -1; // CPU seconds of the work, measured in the child
    double peakMiB = 0; // the child's peak resident memory
};

inline SChildPass inChild(const std::function<void()> &work)
{
    SChildPass result;
    int fds[2];
    if (pipe(fds) != 0)
        return result;
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0)
        return result;
    if (pid == 0) {
        close(fds[0]);
        const double spent = timed(work);
        const ssize_t written = write(fds[1], &spent, sizeof spent);
        _exit(written == ssize_t(sizeof spent) ? 0 : 1);
    }
    close(fds[1]);
    double spent = -1;
    const bool got = read(fds[0], &spent, sizeof spent) == ssize_t(sizeof spent);
    close(fds[0]);
    int status = 0;
    rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0
        || !got)
        return result;
    result.cpu = spent;
    result.peakMiB = double(usage.ru_maxrss) / 1024.0;
    return result;
}

// interleave() over passes that each run in a child process; the peaks of memory are kept
// alongside (their maximum over the measured rounds).
struct SChildTimes
{
    SPairTimes times;
    double oursPeakMiB = 0;
    double anchorPeakMiB = 0;
};

inline SChildTimes interleaveInChildren(
    int rounds, int warmup, const std::function<void()> &ours, const std::function<void()> &anchor)
{
    SChildTimes result;
    int oursRuns = 0, anchorRuns = 0;
    auto run = [&](const std::function<void()> &work, double &peak, int &runs) {
        const SChildPass pass = inChild(work);
        if (pass.cpu < 0) {
            std::fprintf(stderr, "a benchmark pass failed\n");
            std::exit(1);
        }
        if (runs++ >= warmup)
            peak = std::max(peak, pass.peakMiB);
        return pass.cpu;
    };
    result.times = interleave(
        rounds, warmup, [&] { return run(ours, result.oursPeakMiB, oursRuns); },
        [&] { return run(anchor, result.anchorPeakMiB, anchorRuns); });
    return result;
}

// The peaks of memory on one line, then report()'s line.
inline double reportWithPeaks(
    const std::string &what, const std::string &anchorName, const SChildTimes &t)
{
    std::printf("%s: peak memory %.0f MiB, %s %.0f MiB\n", what.c_str(), t.oursPeakMiB,
        anchorName.c_str(), t.anchorPeakMiB);
    return report(what, anchorName, t.times);
}

// Runs a program to its end with output discarded; its user and system CPU seconds, or -1.
// Spawned, not forked: a fork marks every page of this process copy-on-write, and the pass
// measured here next would pay for the faults that follow in its own CPU time.
inline double childCpuSeconds(const std::vector<std::string> &argv)
{
    std::fflush(stdout);
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return -1;
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return double(usage.ru_utime.tv_sec) + double(usage.ru_stime.tv_sec)
        + (double(usage.ru_utime.tv_usec) + double(usage.ru_stime.tv_usec)) * 1e-6;
}

} // namespace benchtools
