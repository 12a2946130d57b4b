#include <tarnwick/online/seat_numbers.h>

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <type_traits>

namespace tarnwick::online {
namespace {

// A server seat, a local player number and a bare number do not stand in for one another.
static_assert(!std::is_convertible_v<int, ServerSeat>);
static_assert(!std::is_convertible_v<int, PlayerNo>);
static_assert(!std::is_constructible_v<ServerSeat, PlayerNo>);
static_assert(!std::is_constructible_v<PlayerNo, ServerSeat>);
static_assert(!std::is_convertible_v<ServerSeat, int>);
static_assert(!std::is_invocable_v<decltype(&seat_no_to_player_no), PlayerNo, ServerSeat>);
static_assert(!std::is_invocable_v<decltype(&player_no_to_seat_no), ServerSeat, ServerSeat>);

// For each of the user's own seats, the local numbers of server seats 0 to 3: the user is 0,
// then right (1), top (2), left (3) in the server's seat order.
TEST(SeatNumbers, EveryOwnSeatPlacesTheUserAtZeroAndTheOthersInSeatOrder) {
  const std::array<std::array<int, 4>, 4> expected = {{
      {0, 1, 2, 3},
      {3, 0, 1, 2},
      {2, 3, 0, 1},
      {1, 2, 3, 0},
  }};
  for (int mine = 0; mine < 4; ++mine) {
    for (int seat = 0; seat < 4; ++seat) {
      SCOPED_TRACE(::testing::Message() << "own seat " << mine << ", seat " << seat);
      const auto player_no = seat_no_to_player_no(ServerSeat(seat), ServerSeat(mine));
      ASSERT_TRUE(player_no);
      EXPECT_EQ(player_no->number(), expected[mine][seat]);
      EXPECT_EQ(player_no_to_seat_no(*player_no, ServerSeat(mine)), ServerSeat(seat));
    }
  }
}

TEST(SeatNumbers, NoOwnSeatOrNoSeatGivesNoNumber) {
  EXPECT_EQ(seat_no_to_player_no(ServerSeat(1), std::nullopt), std::nullopt);
  EXPECT_EQ(player_no_to_seat_no(THE_USER, std::nullopt), std::nullopt);
  for (const int bad : {-1, 4, 1000}) {
    EXPECT_EQ(seat_no_to_player_no(ServerSeat(bad), ServerSeat(2)), std::nullopt) << bad;
    EXPECT_EQ(seat_no_to_player_no(ServerSeat(1), ServerSeat(bad)), std::nullopt) << bad;
    EXPECT_EQ(player_no_to_seat_no(PlayerNo(bad), ServerSeat(2)), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace tarnwick::online
