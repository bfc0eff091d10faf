/*
 * Shows and hides ending items through calls scheduled by name, and moves a camera a little each
 * frame. Pictures and texts take the same path: start schedules the showing method, which in turn
 * schedules the hiding one. The strings given to schedule have to match the names registered in
 * reflect.
 */
#pragma once
// The ending sequence: pictures and lines that appear and go on a timetable, and a camera that
// drifts slowly across the scene.
#include "engine/core/Reflect.h"

class EndingImage final : public zop::Component {
 public:
  float Time = 0;
  // Seconds the picture stays, counted from when it appears: Time 5 and Destroytime 3 hide it 8 s
  // after start.
  float Destroytime = 0;
  zop::EntityRef image;

  void start() override { schedule("Imageon", Time); }
  void Imageon();
  void Imageoff();

  static void reflect(zop::Reflector<EndingImage>& r) {
    r.field("Time", &EndingImage::Time)
        .field("Destroytime", &EndingImage::Destroytime)
        .field("image", &EndingImage::image)
        .call("Imageon", &EndingImage::Imageon)
        .call("Imageoff", &EndingImage::Imageoff);
  }
};

class EndingText final : public zop::Component {
 public:
  float Time = 0;
  // Counted from when the text appears, not from start.
  float Destroytime = 0;
  zop::EntityRef text;

  void start() override { schedule("Texton", Time); }
  void Texton();
  void Textoff();

  static void reflect(zop::Reflector<EndingText>& r) {
    r.field("Time", &EndingText::Time)
        .field("Destroytime", &EndingText::Destroytime)
        .field("text", &EndingText::text)
        .call("Texton", &EndingText::Texton)
        .call("Textoff", &EndingText::Textoff);
  }
};

class EndingMoveCamera final : public zop::Component {
 public:
  zop::EntityRef mainCamera;
  // Distance per frame, so 0.01 moves the camera 0.6 units in 60 frames.
  float Speedx = 0.01f;
  float Speedy = 0.01f;

  void update() override;

  static void reflect(zop::Reflector<EndingMoveCamera>& r) {
    r.field("mainCamera", &EndingMoveCamera::mainCamera)
        .field("Speedx", &EndingMoveCamera::Speedx)
        .field("Speedy", &EndingMoveCamera::Speedy);
  }
};
