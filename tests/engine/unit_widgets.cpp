// Widgets built from their services alone, with no application and no window: the mouse
// reaches them through the watcher, their changes come back through the input queue, and
// nothing of theirs stays registered once they are gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/loader.h"
#include "engine/platform/services.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_entry.h"

namespace engine {
namespace {

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;
constexpr double ASPECT = 4.0 / 3.0;

class BareWidgets : public ::testing::Test {
 protected:
  BareWidgets() { clock.set_fixed_dt(0.02); }

  // One frame as the application runs it: queued input dispatched, then the tasks.
  void step() {
    clock.tick();
    while (const auto input = queue.take()) {
      if (!input->is_text) {
        messenger.send(input->value);
      } else if (queue.text_listener()) {
        queue.text_listener()(input->value);
      }
    }
    tasks.step();
  }
  // A left press or release at a point of the layer.
  void left_button(double x, double z, bool down) {
    MouseEvent event;
    event.kind = down ? MouseEvent::Kind::press : MouseEvent::Kind::release;
    event.left = true;
    event.x = static_cast<int>((x / ASPECT + 1) * WIDTH / 2);
    event.y = static_cast<int>((1 - z) * HEIGHT / 2);
    watcher.take(event, WIDTH, HEIGHT);
  }

  ClockObject clock;
  Messenger messenger;
  TaskManager tasks{clock};
  InputQueue queue;
  NodePath layer{"aspect2d"};
  MouseWatcher watcher{{layer}};
  Services services{clock, messenger, tasks, queue, watcher};
};

TEST_F(BareWidgets, ASliderPagesWhileHeldAndLeavesNothingBehind) {
  // Value 0 to 100 over x -0.5 to 0.5.
  auto slider =
      std::make_unique<Slider>(services, layer, "slider", 0, 100, 50, osg::Vec4(), osg::Vec4());
  slider->set_scale(0.5);
  std::vector<double> changes;
  slider->set_command([&] { changes.push_back(slider->get_value()); });

  // A change reaches the command through the queue, not at once.
  slider->set_value(120);
  EXPECT_TRUE(changes.empty());
  step();
  EXPECT_EQ(changes, std::vector<double>{100});

  // Held on the trough at the left end: a page (a tenth) at once, more after the hold delay.
  changes.clear();
  left_button(-0.45, 0, true);
  EXPECT_NEAR(slider->get_value(), 99.9, 1e-9);
  for (int i = 0; i < 30; ++i) step();
  EXPECT_LT(slider->get_value(), 99.0);
  left_button(-0.45, 0, false);
  const double released_at = slider->get_value();
  for (int i = 0; i < 10; ++i) step();
  EXPECT_EQ(slider->get_value(), released_at) << "released: paging stops";
  EXPECT_GT(changes.size(), 2u);

  // Held again, then gone mid-hold with a change still queued: nothing of it is called.
  left_button(-0.45, 0, true);
  ASSERT_FALSE(tasks.task_names().empty());
  slider.reset();
  EXPECT_TRUE(tasks.task_names().empty());
  const std::size_t before = changes.size();
  step();
  EXPECT_EQ(changes.size(), before);
  EXPECT_EQ(watcher.target_at({-0.45, 0}), nullptr);
}

TEST_F(BareWidgets, ATextEntryTakesTheFocusByClickAndHandsOverItsTextOnEnter) {
  const Loader loader(Loader::default_search_path());
  const osg::ref_ptr<osgText::Font> font = loader.load_font("fonts/VL-PGothic-Regular.ttf");
  ASSERT_TRUE(font);
  auto entry = std::make_unique<TextEntry>(services, layer, "entry", font.get(), 10, osg::Vec4());
  entry->set_scale(0.1);
  std::vector<std::string> entered;
  entry->set_command([&](const std::string& text) { entered.push_back(text); });

  queue.post_text("lost");  // no focus yet: typed text goes nowhere
  step();
  left_button(0.2, 0.05, true);
  left_button(0.2, 0.05, false);
  EXPECT_TRUE(entry->has_focus());
  queue.post_text("名前");
  queue.post_event("backspace");
  queue.post_text("札");
  queue.post_event("enter");
  step();
  step();
  EXPECT_EQ(entered, std::vector<std::string>{"名札"});
  EXPECT_FALSE(entry->has_focus());

  // Gone with the focus: its keys and its text listener go with it.
  entry->set_focus(true);
  entry.reset();
  EXPECT_FALSE(queue.text_listener());
  queue.post_event("enter");
  step();
  EXPECT_EQ(entered.size(), 1u);
}

}  // namespace
}  // namespace engine
