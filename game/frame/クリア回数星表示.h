/*
 * Groups a count, a bar entity and a rect for each of four difficulties, matched by letter: E is
 * drawn through rte or e.
 */
#pragma once
// The clear-count star bars: one 50-unit star per clear of each difficulty.
#include "engine/core/Reflect.h"
#include "engine/ui/UiRect.h"

class クリア回数星表示 final : public zop::Component {
 public:
  // Overwritten from the preferences in start(), so values set before that are lost.
  int E = 0, N = 0, H = 0, C = 0;
  zop::EntityRef e, n, h, c;
  // Optional shortcuts: a rect left empty is looked up on the matching entity above.
  zop::CompRef<zop::UiRect> rte, rtn, rth, rtc;

  void start() override;

  static void reflect(zop::Reflector<クリア回数星表示>& r) {
    r.field("E", &クリア回数星表示::E)
        .field("N", &クリア回数星表示::N)
        .field("H", &クリア回数星表示::H)
        .field("C", &クリア回数星表示::C)
        .field("e", &クリア回数星表示::e)
        .field("n", &クリア回数星表示::n)
        .field("h", &クリア回数星表示::h)
        .field("c", &クリア回数星表示::c)
        .field("rte", &クリア回数星表示::rte)
        .field("rtn", &クリア回数星表示::rtn)
        .field("rth", &クリア回数星表示::rth)
        .field("rtc", &クリア回数星表示::rtc);
  }
};
