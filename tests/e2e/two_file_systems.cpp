/*
 * Replaces a target's launcher with a shell script that mounts, compares inode numbers, runs the
 * program and saves its output; a/ and b/ must exist before it starts.
 */
#include "tests/e2e/two_file_systems.h"

#include <cstdlib>
#include <sys/stat.h>

std::string two_file_systems_skip_reason(const e2e_target& target)
{
    if (target.windows || !target.launcher.empty())
        return "needs Linux mount namespaces for the program itself";
    // A trial run, since a kernel or container may forbid it.
    if (std::system("unshare -rm true >/dev/null 2>&1") != 0)
        return "unshare -rm is not permitted here";
    return "";
}

e2e_target on_two_file_systems(const e2e_target& target, const std::string& input, const std::string& output,
                               const std::string& result)
{
    const std::string in = "a/" + input;
    const std::string out = "b/" + output;
    e2e_target started = target;
    // A failed step before the program ends the run with 99. The program's status is saved because
    // the last cp would replace it; the closing "sh" is $0, outside "$@".
    started.launcher = {"unshare",
                        "-rm",
                        "sh",
                        "-c",
                        "mount -t tmpfs none a && mount -t tmpfs none b && cp " + input + " " + in +
                            " && : >" + out + " && [ \"$(stat -c %i " + in + ")\" = \"$(stat -c %i " + out +
                            ")\" ] || exit 99; \"$@\"; status=$?; cp " + out + " " + result +
                            "; exit $status",
                        "sh"};
    return started;
}

void make_mount_points(const std::string& dir)
{
    mkdir((dir + "/a").c_str(), 0755);
    mkdir((dir + "/b").c_str(), 0755);
}
