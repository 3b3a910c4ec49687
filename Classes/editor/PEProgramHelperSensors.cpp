// The bridge's motion sensor and display brightness. Desktops have no motion
// sensor, so readings come only from acceleration events dispatched to the
// listener; the brightness is the backlight's where one can be written, else
// the editor's own dimming.
#include <algorithm>
#include <cmath>

#include "editor/PEProgramHelper.h"
#include "engine/base/Acceleration.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerAcceleration.h"
#include "engine/platform/Device.h"
#include "platform/Platform.h"
#include "utils/PELog.h"

// Does nothing when already running, so the tilt getters may call it freely. The interval never
// goes below the director's frame interval: at 60 frames a second, the 0 passed by the getters
// becomes about 0.0167.
void PEProgramHelper::startAccelerometer(float interval) {
  if (_accelerometerRunning) {
    PELog("Accelerometer is busy");
    return;
  }
  _accelerometerRunning = true;
  engine::Director* director = engine::Director::getInstance();
  engine::Device::setAccelerometerEnabled(true);
  engine::Device::setAccelerometerInterval(
      std::max(interval, static_cast<float>(director->getAnimationInterval())));
  // Created on the first start only and retained, so it survives being removed from the
  // dispatcher; later starts register the same object again.
  if (_accelerationListener == nullptr) {
    _accelerationListener =
        engine::EventListenerAcceleration::create([this](engine::Acceleration* reading, engine::Event*) {
          onAccelerometerInterval(static_cast<float>(reading->x), static_cast<float>(reading->y),
                                  static_cast<float>(reading->z));
        });
    _accelerationListener->retain();
  }
  director->getEventDispatcher()->addEventListenerWithFixedPriority(_accelerationListener, 1);
}

// The stored vector is a running average that moves a tenth of the way to each reading: from rest,
// two readings of x = 1 give 0.1, then 0.19. The tilt values use the raw reading instead, so they
// follow at once.
void PEProgramHelper::onAccelerometerInterval(float x, float y, float z) {
  _acceleration.x = 0.9f * _acceleration.x + 0.1f * x;
  _acceleration.y = 0.9f * _acceleration.y + 0.1f * y;
  _acceleration.z = 0.9f * _acceleration.z + 0.1f * z;
  float angle = static_cast<float>(std::fmod(std::atan2(y, x) * 180.0 / M_PI, 360.0));
  // atan2 answers between -180 and 180 degrees; negative angles are moved up a full turn. x = 0, y
  // = -1 gives -90, stored as 270.
  if (angle < 0) angle += 360;
  _tiltAngle = angle;
  _tiltMagnitude = std::sqrt(x * x + y * y);
}

// The first call starts the sensor and answers the value already stored; a fresh one needs an
// acceleration event.
float PEProgramHelper::getTiltAngle() {
  if (!_accelerometerRunning) startAccelerometer(0);
  return _tiltAngle;
}

float PEProgramHelper::getTiltMagnitude() {
  if (!_accelerometerRunning) startAccelerometer(0);
  return _tiltMagnitude;
}

void PEProgramHelper::getDisplayBrightness(const std::function<void(float)>& completion) {
  if (!completion) return;
  if (platform::canSetBrightness()) {
    platform::getBrightness(completion);
  } else {
    // A negative level means none has been set, which reads as full brightness.
    completion(_simulatedBrightness >= 0 ? _simulatedBrightness : 1.0f);
  }
}

void PEProgramHelper::setDisplayBrightness(float brightness) {
  // NaN is replaced first because clamp would let it through. 1.7 becomes 1 and NaN becomes 0.
  const float value = std::clamp(std::isnan(brightness) ? 0.0f : brightness, 0.0f, 1.0f);
  if (platform::canSetBrightness()) {
    // The display's own level comes back at Stop.
    if (!_brightnessChanged)
      platform::getBrightness([this](float level) { _brightnessBeforeChange = level; });
    _brightnessChanged = true;
    _simulatedBrightness = value;
    platform::setBrightness(value);
  } else {
    _brightnessChanged = true;
    _simulatedBrightness = value;
    simulateDisplayBrightness(value);
  }
}

void PEProgramHelper::simulateDisplayBrightness(float) {}

void PEProgramHelper::stopAccelerometer() {
  // The listener is kept for a later start.
  if (_accelerationListener) {
    if (engine::Director* director = engine::Director::existingInstance()) {
      director->getEventDispatcher()->removeEventListener(_accelerationListener);
    }
  }
  engine::Device::setAccelerometerEnabled(false);
  _accelerometerRunning = false;
  _acceleration = engine::Vec3::ZERO;
}

void PEProgramHelper::stopSensors() {
  stopAccelerometer();
  if (_brightnessChanged) {
    // A level below 0 means the display's own level was never learned, so there is nothing to
    // write back.
    if (platform::canSetBrightness() && _brightnessBeforeChange >= 0) {
      platform::setBrightness(_brightnessBeforeChange);
    } else {
      simulateDisplayBrightness(-1);
    }
    _simulatedBrightness = -1;
    _brightnessBeforeChange = -1;
  }
  _brightnessChanged = false;
}
