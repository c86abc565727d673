#include "runtime/keys/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/keys/keys.h"

namespace rt {
namespace {

// The keys the characters make, the wait after Esc taken as elapsed at the end.
std::vector<int> decode(const std::string& bytes) {
  KeyDecoder decoder;
  std::vector<int> keys;
  for (char c : bytes) decoder.feed(static_cast<unsigned char>(c));
  decoder.flush();
  while (decoder.ready()) keys.push_back(decoder.next());
  return keys;
}

struct Case {
  const char* bytes;
  std::vector<int> keys;
};

TEST(KeyDecoder, SequencesOfTheKeysInTheirCommonForms) {
  using namespace key;
  const Case cases[] = {
      // Home and End: VT220, xterm, application mode, rxvt.
      {"\x1b[1~", {kHome}}, {"\x1b[H", {kHome}}, {"\x1bOH", {kHome}}, {"\x1b[7~", {kHome}},
      {"\x1b[4~", {kEnd}}, {"\x1b[F", {kEnd}}, {"\x1bOF", {kEnd}}, {"\x1b[8~", {kEnd}},
      {"\x1b[2~", {kIns}}, {"\x1b[3~", {kDel}}, {"\x1b[5~", {kPgUp}}, {"\x1b[6~", {kPgDn}},
      {"\x1b[A", {kUp}}, {"\x1b[B", {kDown}}, {"\x1b[C", {kRight}}, {"\x1b[D", {kLeft}},
      {"\x1bOA", {kUp}}, {"\x1bOB", {kDown}}, {"\x1bOC", {kRight}}, {"\x1bOD", {kLeft}},
      {"\x1b[Z", {kUp}},
      // With Shift, Ctrl or Alt: the key itself.
      {"\x1b[1;5H", {kHome}}, {"\x1b[1;2F", {kEnd}}, {"\x1b[3;5~", {kDel}}, {"\x1b[1;3A", {kUp}},
      // Keypad in application mode.
      {"\x1bOM", {kEnter}}, {"\x1bOp\x1bOy\x1bOk", {'0', '9', '+'}},
      // Function keys, which the system does not use, leave nothing.
      {"\x1bOP\x1bOQ\x1bOR\x1bOS", {}}, {"\x1b[11~\x1b[15~\x1b[17~\x1b[21~\x1b[24~", {}},
      {"\x1b[1;2P\x1b[15;5~", {}}, {"\x1b[[A\x1b[[E", {}}, {"\x1b[200~", {}},
      // Plain characters and the control keys.
      {"a1\r\n\x7f\x08\t", {'a', '1', kEnter, kEnter, kBackspace, kBackspace, kTab}},
      {"\x01\x06\x12", {kHome, kEnd, kPgUp}},
      {"\x82", {0x82}},  // a CP850 letter the back end converted
      // Esc alone, Esc before a key, Esc twice, a sequence cut short by the wait.
      {"\x1b", {kEsc}}, {"\x1b" "1", {kEsc, '1'}}, {"\x1b\x1b", {kEsc, kEsc}},
      {"\x1b\x1b[4~", {kEsc, kEnd}}, {"\x1b[", {kEsc, '['}}, {"\x1bO", {kEsc, 'O'}},
      {"\x1b[1", {kEsc, '[', '1'}},
      // A character that cannot continue a sequence ends it as typed.
      {"\x1b[\r", {kEsc, '[', kEnter}},
      // Sequences one after another, with text between.
      {"x\x1b[1~y\x1b[4~z", {'x', kHome, 'y', kEnd, 'z'}},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << "bytes: " << c.bytes + 1;
}

TEST(KeyDecoder, PendingOnlyWhileASequenceIsUnfinished) {
  KeyDecoder decoder;
  decoder.feed(0x1b);
  EXPECT_TRUE(decoder.pending());
  EXPECT_FALSE(decoder.ready());
  decoder.feed('[');
  decoder.feed('4');
  EXPECT_TRUE(decoder.pending());
  decoder.feed('~');
  EXPECT_FALSE(decoder.pending());
  EXPECT_EQ(decoder.next(), key::kEnd);
  EXPECT_EQ(decoder.next(), key::kNone);
}

}  // namespace
}  // namespace rt
