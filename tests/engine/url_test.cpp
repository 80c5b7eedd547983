/*
 * Feeds addresses to engine::EscapeUrl and compares the exact text it returns, covering already
 * encoded, partly encoded and non-ASCII input and a fragment that is dropped.
 */
#include "engine/net/url.h"

#include <gtest/gtest.h>

TEST(EscapeUrl, EncodesWhatMayNotTravelLiterally) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"http://127.0.0.1:8765/Neon Skyline - demo.txt", "http://127.0.0.1:8765/Neon%20Skyline%20-%20demo.txt"},
      {"http://h/a%20b", "http://h/a%20b"},          // already encoded: unchanged
      {"http://h/100% pure", "http://h/100%25%20pure"},  // a stray percent
      {"http://h/caf\xC3\xA9", "http://h/caf%C3%A9"},
      {"http://h/a\"b<c>", "http://h/a%22b%3Cc%3E"},
      {"http://h/p?q=a b&r=1", "http://h/p?q=a%20b&r=1"},
      {"http://h/p#frag ment", "http://h/p"},
      {"http://host name", "http://host name"},  // only path and query are touched
      {"http://h/%zz", "http://h/%25zz"},
  };
  // EXPECT_EQ lets the later rows run after a mismatch, so the input is printed to name each
  // failing row.
  for (const auto& c : cases) EXPECT_EQ(engine::EscapeUrl(c.in), c.out) << c.in;
}
