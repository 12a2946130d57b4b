// The online table's core with a recording table, a recording channel and named texts: the user
// sits in server seat 2 and hosts a table where a round is being dealt.
#pragma once

#include <tarnwick/online/online_table_core.h>

#include <tarnwick/online/tests/recording_sink.h>

#include <testsupport/cards/card_notation.h>

#include <gtest/gtest.h>

namespace tarnwick::online::testing {

class OnlineTableCoreTest : public ::testing::Test {
 protected:
  // The user sits in server seat 2 and hosts the table, where a round is being dealt.
  void SetUp() override {
    core.entered("t1", ServerSeat{2}, true);
    table(DealStarted{});
    sink.clear();
  }

  void presence(const PresenceRecord& r) { core.handle(r); }
  void table(const TableRecord& r) { core.handle(r); }
  const RoundValues& round() const { return core.state().round; }
  bool turn_open(TurnKind kind) const {
    return core.state().turn && core.state().turn->kind == kind;
  }
  void open_play_turn(const char* hand = "AS KS 2H") {
    if (round().phase != RoundPhase::play) table(TrickStarted{});
    PlayTurn t;
    t.saved_hands[0] = testsupport::cards(hand);
    presence(t);
  }
  void open_burial_turn(bool is_baguo = false) {
    presence(BottomTaken{
        testsupport::cards("7H 2S 3S 4S 5S 6S 8S 9S 10S AD"), is_baguo, {0, 1, 0, 0, 0, 0}});
  }

  ::tarnwick::online::testing::RecordingSink sink;
  ::tarnwick::online::testing::RecordingCommands commands;
  ::tarnwick::online::testing::NamedTexts texts;
  OnlineTableCore core{sink, commands, texts};
};

}  // namespace tarnwick::online::testing
