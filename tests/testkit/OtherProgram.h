#pragma once
// Another program at work on the test's files at the same time: the tests' own program
// corvandel_other_program (testkit/OtherProgramMain.cpp, which lists what it can be asked to
// do), built with the tests and run as a process of its own. It runs the program's code for
// real (the file executor, locks, saves, the passwords file), with the seams a test sets there
// given on its command line; it stops at a point by the same seams (a kill, or a letter to the
// test and a wait for its answer).
//
//   tk::OtherProgram other({"at-step=hold:made", "save", path, "theirs"});
//   EXPECT_EQ(other.receive(), 's');   // it stands at the step
//   ...                                // this test works meanwhile
//   other.send('g');
//   EXPECT_EQ(other.ended(), 0);
//
// Every wait for it has a safety net far above what it takes: a program that does not answer
// within it is killed and fails the test, never hangs it.
#include <QStringList>

#include <sys/types.h>

namespace tk {

// A line between two ends (a socket pair): what is written at one end is read at the other,
// and a reader learns the writer has gone once every copy of the other end is closed. Two
// other programs talk to each other over lines given them as input and output.
class Line {
public:
    Line();
    ~Line();
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;
    int end(int which) const { return ends_[which]; }
    // This test's copies of both ends.
    void close();

private:
    int ends_[2] = {-1, -1};
};

class OtherProgram {
public:
    // Starts the program with `arguments`. Its standard input and output are a line to this
    // test (send, receive), or the descriptors `input` and `output` when given (an end of a
    // Line): it reads letters from its input and writes them to its output.
    explicit OtherProgram(const QStringList& arguments, int input = -1, int output = -1);
    // Kills it if it still runs (failing the test) and waits for it.
    ~OtherProgram();
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    pid_t pid() const { return pid_; }
    // A letter to its input.
    void send(char letter);
    // The next letter of its output; 0 once it closed it (it ended), or when it wrote none
    // within the safety net (which fails the test).
    char receive();
    // Closes this test's end of its input: it reads the end there.
    void endInput();
    // How it ended: its exit code, or 128 and the signal that ended it; -1 when it had not
    // ended within the safety net, which fails the test (it is killed).
    int ended();

private:
    pid_t pid_ = -1;
    int line_ = -1;   // this test's end of its input and output, when they are a line to the test
    int status_ = -1;
    bool reaped_ = false;
};

} // namespace tk
