/*
 * Keeps clouds and birds moving across the sea background. Each call of advance() first moves what
 * is in flight, then counts down two timers that add a cloud or a bird. launch() places the image
 * outside the edge it enters by and gives its speed a sign, which fly() later reads to tell which
 * edge it leaves by.
 */
#include "crew/sky.h"

#include "shell/app.h"

namespace isles::crew {
namespace {

/// How far beyond the stage's edge clouds start, birds start, and both are dropped.
constexpr double kCloudMargin = 111;
constexpr double kOutOfSight = 152;
constexpr int kFirstCloudTries = 6;
constexpr double kFirstCloudSpacing = 200;

}  // namespace

Sky::Sky(shell::App& app, int location)
    : DataF(app),
      zone_bg(add()),
      zone_bird(add()),
      cloudDirect(location % 2 == 0),
      timeNewBird(_rnd(200)) {
  _sp(zone_bg, "bg_sea_mc", app.centre());
}

void Sky::addFirstClouds() {
  for (int attempt = 0; attempt < kFirstCloudTries; ++attempt) {
    // The offset grows with the clouds added, not with the tries, so a skipped try leaves no gap.
    // With the wind to the right, the first cloud starts at x = -111, the second at 200 - 111 =
    // 89, the third at 289.
    if (_rnd(100) > 20) addCloud(kFirstCloudSpacing * static_cast<double>(arrClouds.size()));
  }
}

void Sky::advance() {
  fly(arrBirds);
  fly(arrClouds);
  if (--timeNewCloud < 0) addCloud(0);
  if (--timeNewBird < 0) addBird();
}

void Sky::addCloud(double headStart) {
  timeNewCloud = 200 + _rnd(200);
  engine::Image& cloud = _sp(zone_bg, "cloud_" + std::to_string(_rnd(3) + 1) + "_mc");
  arrClouds.push_back(launch(cloud, cloudDirect, kCloudMargin - headStart, 0.3 + _rnd(2) * 0.1));
  cloud.y = 22 + _rnd(34);
}

void Sky::addBird() {
  timeNewBird = 120 + _rnd(500);
  const bool rightward = _rnd(100) > 50;
  engine::Image& bird = _sp(zone_bird, "bird_mc");
  if (!rightward) bird.scaleX = -1;
  arrBirds.push_back(launch(bird, rightward, kOutOfSight, 3 + _rnd(2)));
  bird.y = 18 + _rnd(74);
}

Sky::Flyer Sky::launch(engine::Image& image, bool rightward, double margin, double speed) const {
  image.x = rightward ? -margin : _app.constants().GameW + margin;
  return {&image, rightward ? speed : -speed};
}

void Sky::fly(std::vector<Flyer>& flyers) const {
  for (auto& [image, speed] : flyers) {
    image->x += speed;
    const double beyond = speed > 0 ? image->x - _app.constants().GameW : -image->x;
    // Measured at the exit edge, so a bird isn't dropped where it enters, 152 outside the other
    // edge. The erase below finds dropped flyers by the null pointer that is left here.
    if (beyond > kOutOfSight) engine::discard(image);
  }
  std::erase_if(flyers, [](const Flyer& flyer) { return !flyer.image; });
}

}  // namespace isles::crew
