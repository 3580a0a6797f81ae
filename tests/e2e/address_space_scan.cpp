/*
 * Finds by bisection the smallest address-space limit under which a run does what a predicate
 * asks, then tests programs around that limit. One path runs a single case at a fixed distance
 * from the limit a small run needs. The other bisects twice, for the program starting and for its
 * command succeeding, then repeats the command at stepped limits from the first result upward.
 * Each repeat is checked for status, messages, output and untouched neighbouring files, and
 * tallied by outcome.
 */
#include "tests/e2e/address_space_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "tests/kit/files.h"
#include "tests/kit/text.h"

namespace {

// The failure texts in scan_limits spell this value out as 1 GiB, so the two change together.
constexpr unsigned long long LIMIT_CEILING = 1ull << 30;

} // namespace

std::string limit_skip_reason(const e2e_target& target)
{
    if (!target.launcher.empty())
        return LIMIT_BINDS_LAUNCHER;
    if (built_with_address_sanitizer())
        return "AddressSanitizer cannot run under an address-space limit";
    return "";
}

unsigned long long lowest_working_limit(const std::function<bool(unsigned long long)>& works,
                                        unsigned long long step)
{
    unsigned long long low = 0; // too little
    unsigned long long high = LIMIT_CEILING;
    if (!works(high))
        return 0;
    // Between rounds high has been seen to work, while low is 0 or has been seen to fail. From 1
    // GiB with a step of 64 KiB the gap closes in 14 halvings. The step must be at least 1, since
    // at a gap of 1 middle equals low and the gap could not shrink further.
    while (high - low > step) {
        unsigned long long middle = low + (high - low) / 2;
        if (works(middle))
            high = middle;
        else
            low = middle;
    }
    return high;
}

void run_memory_case(const e2e_target& target, const memory_case& c, bool (*works)(unsigned long long limit),
                     const std::string& default_argv0)
{
    std::string reason = limit_skip_reason(target);
    if (!reason.empty())
        GTEST_SKIP() << reason;
    // Bisected only by the first call that gets past the skip; later calls reuse the result and
    // their own `works` is not run.
    static const unsigned long long base = lowest_working_limit(works, 64 * 1024);
    ASSERT_NE(base, 0u) << "a small run does not succeed even under " << LIMIT_CEILING
                        << " bytes of address space";
    e2e_case limited = c.run;
    limited.name = c.name;
    // Added as signed numbers because above_base may be negative: a base of 8388608 with -65536
    // gives 8323072.
    limited.address_space_limit =
        static_cast<unsigned long long>(static_cast<long long>(base) + c.above_base);
    run_case(target, limited, default_argv0);
}

std::string scan_limits(const e2e_target& target, const std::string& dir, const limit_scan& scan)
{
    const bool to_file = !scan.output.empty();
    const std::string output_path = dir + "/" + scan.output;
    // Created before the directory is listed, so that the output's name belongs to the expected
    // names.
    if (to_file)
        write_file(output_path, "old");
    std::map<std::string, std::string> others;
    for (const std::string& name : names_in(dir)) {
        bool exists = false;
        if (name != scan.output)
            others[name] = read_file(dir + "/" + name, &exists);
    }
    const std::vector<std::string> names = names_in(dir);

    // Restoring "old" each time keeps an earlier run's result from passing for this one's, and
    // shows whether a failed run touched the file.
    auto run_under = [&](unsigned long long limit, const std::vector<std::string>& args) {
        if (to_file)
            write_file(output_path, "old");
        run_options options{scan.argv0, false, "", limit};
        return run_program(target, dir, args, "", options);
    };
    auto output = [&](const run_result& r) {
        bool exists = false;
        return to_file ? read_file(output_path, &exists) : r.out;
    };
    auto starts = [&](unsigned long long limit) {
        run_result r = run_under(limit, scan.start_args);
        return r.exit_status == scan.failure_status &&
               (scan.messages_on_stderr ? r.err : r.out) == scan.usage;
    };
    auto converts = [&](unsigned long long limit) {
        run_result r = run_under(limit, scan.args);
        return r.exit_status == 0 && output(r) == scan.converted;
    };
    const unsigned long long start = lowest_working_limit(starts, scan.step);
    const unsigned long long success = lowest_working_limit(converts, scan.step);
    EXPECT_NE(start, 0u) << "the program does not start even under 1 GiB";
    EXPECT_GE(success, start) << "the command does not succeed even under 1 GiB";

    std::map<std::string, int> seen;
    const unsigned long long last = success + scan.converts_above;
    // Starts at 0 only if no limit was found, and then nothing is scanned. With converts_above at
    // 2 MiB and a step of 16 KiB, 128 limits beyond the lowest success are tried as well.
    for (unsigned long long limit = start; start != 0 && limit <= last; limit += scan.step) {
        SCOPED_TRACE("address space limit " + std::to_string(limit));
        run_result r = run_under(limit, scan.args);
        if (limit > success) {
            EXPECT_EQ(r.exit_status, 0) << "fails above the lowest limit at which it succeeds: "
                                        << show_bytes(scan.messages_on_stderr ? r.err : r.out);
        }
        const std::string& printed = scan.messages_on_stderr ? r.err : r.out;
        // Without a named output the other stream may carry the result, which is compared below
        // instead.
        if (to_file) {
            EXPECT_EQ(scan.messages_on_stderr ? r.out : r.err, "");
        }
        std::string out = output(r);
        if (r.exit_status == 0) {
            EXPECT_EQ(printed, "");
            EXPECT_TRUE(out == scan.converted) << "the output is not whole";
            ++seen["success\n"];
        } else {
            EXPECT_EQ(r.exit_status, scan.failure_status) << show_bytes(printed);
            EXPECT_NE(std::find(scan.messages.begin(), scan.messages.end(), printed), scan.messages.end())
                << show_bytes(printed);
            if (to_file) {
                // A prefix test: for "ABCD", an output of "AB" passes and "ABCDE" does not, as
                // compare also weighs the lengths.
                bool start_of_result = scan.converted.compare(0, out.size(), out) == 0;
                EXPECT_TRUE(out == "old" || out.empty() || (scan.partial_output && start_of_result))
                    << "the output holds " << out.size() << " bytes of something else";
            } else {
                EXPECT_NE(std::find(scan.failed_outputs.begin(), scan.failed_outputs.end(), out),
                          scan.failed_outputs.end())
                    << show_bytes(out);
            }
            // Keys end in a line end, as the summary joins them without adding one; a silent
            // failure is counted under its exit status.
            ++seen[printed.empty() ? "exit status " + std::to_string(r.exit_status) + ", nothing printed\n"
                                   : printed];
        }
        EXPECT_EQ(names_in(dir), names);
        for (const auto& [name, content] : others) {
            bool exists = false;
            EXPECT_TRUE(read_file(dir + "/" + name, &exists) == content) << name << " changed";
        }
    }
    std::string outcomes = "limits " + std::to_string(start) + " to " + std::to_string(last) +
                           " in steps of " + std::to_string(scan.step) + ":\n";
    for (const auto& [what, count] : seen)
        outcomes += std::to_string(count) + " x " + what;
    return outcomes;
}
