#include "platform/system/undo_table.h"

#include <gtest/gtest.h>

#include <string>

namespace vxt {
namespace {

// What the entries did, in order; a handler's actions take no arguments.
std::string done;

void undo_a() { done += "-a"; }
void redo_a() { done += "+a"; }
void undo_b() { done += "-b"; }
void undo_c() { done += "-c"; }
void redo_c() { done += "+c"; }

// The armed entries are undone the latest first, every one of them; a stop undoes only those
// that can be redone, and they are redone the first first.
TEST(UndoTable, UndoesTheArmedEntriesLatestFirstAndRedoesThemFirstFirst) {
  UndoTable table;
  UndoSlot a = table.add({undo_a, redo_a});
  UndoSlot b = table.add({undo_b, nullptr});
  UndoSlot c = table.add({undo_c, redo_c});
  done.clear();
  table.undo_armed(false);
  EXPECT_EQ(done, "") << "entries are added unarmed";

  for (UndoSlot slot : {a, b, c}) table.arm(slot, true);
  done.clear();
  table.undo_armed(false);
  EXPECT_EQ(done, "-c-b-a");
  done.clear();
  table.undo_armed(true);
  table.redo_armed();
  EXPECT_EQ(done, "-c-a+a+c");

  table.arm(c, false);
  done.clear();
  table.undo_armed(false);
  EXPECT_EQ(done, "-b-a");
}

// The table holds eight entries; a ninth gets no slot, and arming no slot does nothing.
TEST(UndoTable, ANinthEntryGetsNoSlot) {
  UndoTable table;
  for (int i = 0; i < 8; ++i) EXPECT_EQ(table.add({undo_a, nullptr}), i);
  EXPECT_EQ(table.add({undo_b, nullptr}), -1);
  table.arm(-1, true);
  table.arm(7, true);
  done.clear();
  table.undo_armed(false);
  EXPECT_EQ(done, "-a");
}

}  // namespace
}  // namespace vxt
