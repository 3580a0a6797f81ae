/*
 * Turns the test binary's arguments into a target, then runs that target as a child process and
 * hands back its exit status and captured streams. parse_target has to fill the target first,
 * because run_program builds the command line from the program path and launcher words stored
 * there. After the fork the child sets up descriptors, directory and limits before it becomes the
 * program, while the parent feeds a piped input, waits, and reads the captures back from temporary
 * files.
 */
#include "tests/e2e/e2e_runner.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/kit/argv.h"
#include "tests/kit/files.h"

int parse_target(int argc, char** argv, e2e_target* target)
{
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: %s program [launcher words...]\n"
                     "  a launcher word %%P stands for the name the program is started under\n",
                     argc > 0 ? argv[0] : "e2e");
        return 0;
    }
    // The path must be absolute because the child changes directory before it starts the program.
    // If it cannot be resolved, the word is kept as given and the start fails later.
    char* resolved = realpath(argv[1], nullptr);
    target->program = resolved != nullptr ? resolved : argv[1];
    std::free(resolved);
    target->launcher.assign(argv + 2, argv + argc);
    const std::string& program = target->program;
    target->windows = program.size() > 4 && program.compare(program.size() - 4, 4, ".exe") == 0;
    target->names_program = target->launcher.empty() || target->windows;
    for (const std::string& word : target->launcher)
        if (word == "%P")
            target->names_program = true;
    // Wine maps the Unix root to drive Z:.
    target->windows_name = "Z:" + program;
    // For example, /tmp/a.exe ends up as Z:\tmp\a.exe.
    for (char& c : target->windows_name)
        if (c == '/')
            c = '\\';
    return 1;
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang announces the sanitizer through __has_feature, GCC through __SANITIZE_ADDRESS__.
#define E2E_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define E2E_ADDRESS_SANITIZER 1
#endif

int under_valgrind(const e2e_target& target)
{
    if (target.launcher.empty())
        return 0;
    // Matching the end of the word accepts a full path such as /usr/bin/valgrind as well.
    const std::string& first = target.launcher[0];
    return first.size() >= 8 && first.compare(first.size() - 8, 8, "valgrind") == 0;
}

int built_with_address_sanitizer()
{
#ifdef E2E_ADDRESS_SANITIZER
    return 1;
#else
    return 0;
#endif
}

// Sets a resource limit of this process (bytes, or descriptors), unless it
// is 0.
static bool set_limit(int resource, unsigned long long value)
{
    if (value == 0)
        return true;
    struct rlimit limit;
    limit.rlim_cur = value;
    // Lowering the hard limit too keeps an unprivileged program from raising the soft one again.
    limit.rlim_max = value;
    return setrlimit(resource, &limit) == 0;
}

run_result run_program(const e2e_target& target, const std::string& dir, const std::vector<std::string>& args,
                       const std::string& input, const run_options& options)
{
    const bool stdin_pipe = options.stdin_pipe;
    // Captures live beside the working directory, not in it, so that the
    // program sees only the case's own files.
    std::string capture = make_temp_dir();
    std::string in_path = capture + "/stdin";
    std::string out_path = capture + "/stdout";
    std::string err_path = capture + "/stderr";
    write_file(in_path, input);

    std::vector<std::string> words = target.launcher;
    for (std::string& word : words)
        if (word == "%P")
            word = options.argv0;
    words.push_back(target.program);
    words.insert(words.end(), args.begin(), args.end());
    // Only the name the program sees changes here; the file to execute is still taken from
    // target.program below.
    if (target.launcher.empty())
        words[0] = options.argv0;
    std::vector<char*> argv = argv_of(words);
    const char* file = target.launcher.empty() ? target.program.c_str() : target.launcher[0].c_str();

    int pipe_fds[2] = {-1, -1};
    if (stdin_pipe && pipe(pipe_fds) != 0)
        std::abort();

    pid_t pid = fork();
    if (pid == 0) {
        int in_fd = stdin_pipe ? pipe_fds[0] : open(in_path.c_str(), O_RDONLY);
        // These opens come before chdir, so a relative stdout_to is resolved against the runner's
        // own directory. It is opened without O_CREAT and must already exist.
        int out_fd = options.stdout_to.empty() ? open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)
                                               : open(options.stdout_to.c_str(), O_WRONLY);
        int err_fd = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in_fd < 0 || out_fd < 0 || err_fd < 0 || chdir(dir.c_str()) != 0)
            _exit(127);
        dup2(in_fd, 0);
        dup2(out_fd, 1);
        dup2(err_fd, 2);
        // A write end left open in the child would keep the program from ever seeing the end of
        // its input.
        if (stdin_pipe)
            close(pipe_fds[1]);
        for (char fd : options.closed)
            close(fd - '0');
        // Under a descriptor limit the program holds its standard streams
        // only, not the copies this process opened them from.
        if (options.open_files_limit != 0)
            for (int fd = 3; fd < 1024; ++fd)
                close(fd);
        // Limits come last so that they do not hinder the setup above.
        if (!set_limit(RLIMIT_AS, options.address_space_limit) ||
            !set_limit(RLIMIT_STACK, options.stack_limit) ||
            !set_limit(RLIMIT_FSIZE, options.file_size_limit) ||
            !set_limit(RLIMIT_NOFILE, options.open_files_limit))
            _exit(127);
        execvp(file, argv.data());
        std::perror(file); // in the captured standard error, so that a test shows why
        _exit(127);
    }
    if (stdin_pipe) {
        // With the read end held only by the child, writing fails once the program is gone instead
        // of blocking on a full pipe.
        close(pipe_fds[0]);
        // The program may stop reading early; a broken pipe is not a fault.
        std::signal(SIGPIPE, SIG_IGN);
        std::size_t done = 0;
        while (done < input.size()) {
            ssize_t n = write(pipe_fds[1], input.data() + done, input.size() - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        // This marks the end of input and must precede waitpid, or a program reading to the end
        // would never exit.
        close(pipe_fds[1]);
    }
    int wait_status = 0;
    waitpid(pid, &wait_status, 0);

    run_result result;
    // Death by signal 11 gives 1011, which no ordinary exit status can equal.
    result.exit_status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 1000 + WTERMSIG(wait_status);
    bool exists = false;
    result.out = read_file(out_path, &exists);
    result.err = read_file(err_path, &exists);
    remove_tree(capture);
    return result;
}

int installed(const std::string& tool)
{
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

int shell_in(const std::string& dir, const std::string& command)
{
    // The result is a wait status, not an exit code: on Linux a command that exits with 2 yields
    // 512.
    return std::system(("cd '" + dir + "' && " + command).c_str());
}
