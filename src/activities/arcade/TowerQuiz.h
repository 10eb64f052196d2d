#pragma once
// The tower-block quiz's rules: four different alternatives for every item, the order of the
// fifteen questions, the answer with its play-safe faces, the text cut into sixteen pieces and
// their sizes, and the numbers of the tower scene.
#include <QStringList>

#include <array>
#include <vector>

class TowerQuiz {
public:
    static constexpr int kQuestions = 15;
    static constexpr int kSlots = 4;
    static constexpr int kFaces = 4;
    static constexpr int kPieces = 16;

    // Why a game cannot start.
    enum class Start { Ready, TooFewDifferent, TooFewItems };

    // A game on match items: `answers` holds the answer of items 0..N-1. Every item's
    // alternatives are drawn, then the order of the questions. Fewer than four different answers
    // or fewer than fifteen items start nothing.
    Start startItems(const QStringList& answers);
    // A game on the sixteen pieces of a text: question q asks piece q + 1.
    Start startPieces(const QStringList& pieces);

    // ---- The questions ------------------------------------------------------------------
    // The question on screen, 0..14 (shown as q + 1).
    int question() const { return q_; }
    bool lastQuestion() const { return q_ >= kQuestions - 1; }
    // The item asked as question q.
    int askedItem(int q) const;
    int askedItem() const { return askedItem(q_); }
    // The answer of an item (its text, or a picture's path).
    const QString& answerOf(int item) const { return pool_[item]; }
    // The four alternatives of an item, slot 0 (A) to 3 (D).
    QStringList alternativesOf(int item) const;
    QStringList alternatives() const { return alternativesOf(askedItem()); }
    // The slot of the asked item's answer.
    int rightSlot() const { return rightSlots_[askedItem()]; }
    // The question order: position q holds the item asked as question q (q < N).
    const std::vector<int>& order() const { return order_; }
    int itemCount() const { return int(pool_.size()); }
    // A question order for n items: item p in turn draws a question k = Int(Rnd * n) until a
    // free one comes, and question k asks item p. Questions n..15 hold item 0.
    static std::vector<int> drawOrder(int n);

    // ---- Answering ----------------------------------------------------------------------
    enum class Phase { Asking, Placing, Falling };
    Phase phase() const { return phase_; }

    enum class Outcome { Ignored, Right, Forgiven, Wrong };
    // A click on the alternative in `slot`: only while asking, and not on a slot taken away.
    // Right places a storey; a wrong answer with a face armed takes that alternative away and
    // the question stays; any other wrong answer drops the storey and ends the game.
    Outcome answer(int slot);
    int selectedSlot() const { return selected_; }
    bool removed(int slot) const { return removed_[slot]; }

    // A click on face `face`: arms play safe and crosses the face, unless a face is armed
    // already, the faces are disabled (not asking) or this face is crossed. True when armed.
    bool playSafe(int face);
    bool armed() const { return armed_; }
    bool crossed(int face) const { return crossed_[face]; }

    // After a placed storey: the next question, every alternative back, play safe disarmed.
    void nextQuestion();
    // The question answered wrongly; -1 while none.
    int failedQuestion() const { return failed_; }
    // The item whose clip the Play button plays: the failed question's, else the asked one.
    int playedItem() const { return askedItem(failed_ >= 0 ? failed_ : q_); }

    // ---- Sizes ------------------------------------------------------------------------------
    // The size of a piece of text by its length in characters, lowered for very long words.
    static int pieceSize(const QString& text);

    // ---- The text cut into pieces -----------------------------------------------------------
    // Sixteen pieces of the words in text order, the first ones one word longer; each word
    // after a single space.
    static QStringList cutText(const QStringList& words);
    // The text box's size by the number of words.
    static int textSize(int wordCount);
    // The running count of characters cut, kept within 16 bits: it saturates.
    static int addLength(int total, int length);

    // ---- The tower scene --------------------------------------------------------------------
    // The top of storey i (0..14) in twips.
    static double storeyTop(int i) { return 7440 - 480 * i; }
    // The crane's step while it lowers storey i.
    static double craneStep(int i) { return double(int((storeyTop(i) - 600) / 25)); }
    // The storeys left standing after a wrong answer to question q (0, 5 or 10).
    static int standingAfterFall(int q) { return q < 5 ? 0 : q < 10 ? 5 : 10; }
    // The celebration's colours, picked by Int(Rnd * 8).
    static const std::array<unsigned, 8> kPartyColours;

private:
    void drawAlternatives();
    void clearRound();

    QStringList pool_;
    std::vector<std::array<int, kSlots>> slots_;   // per item: the pool index in each slot
    std::vector<int> rightSlots_;
    std::vector<int> order_;                        // question q asks item order_[q]
    bool piecesInOrder_ = false;
    int q_ = 0;
    Phase phase_ = Phase::Asking;
    int selected_ = -1;
    int failed_ = -1;
    bool armed_ = false;
    std::array<bool, kSlots> removed_{};
    std::array<bool, kFaces> crossed_{};
};
