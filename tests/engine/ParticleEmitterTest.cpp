/*
 * Checks how an emitter creates, moves, fades and removes particles as frames are run. Tests
 * either call play() and can read the burst at once, or leave play-on-awake on and wait for the
 * frame's particle step. Expected values follow from 60 frames per second, so 15 frames are a
 * quarter second. The last test demands that reading the particles rarely gives exactly the same
 * result as reading them each frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Rendering.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "support/TestEngine.h"

namespace {

using platform::ParticleEmitter;

class ParticleEmitterTest : public ::testing::Test {
  protected:
    // The tests create their objects through scenes(), so a scene is registered and loaded first.
    void SetUp() override {
        app.addScene(0, "Particles");
        app.loadScene(0);
    }
    kktest::TestEngine app;
};

TEST_F(ParticleEmitterTest, BurstFliesFadesAndRunsOut) {
    auto obj = platform::scenes().createObject("fx");
    obj->setPosition({1, 2, 3});
    auto& e = obj->addComponent<ParticleEmitter>();
    // Leaves the start to the explicit play() below, so the fresh burst can be examined before a
    // frame moves it.
    e.setPlayOnAwake(false);
    e.setBurstCount(12);
    e.setStartLifetime(0.5f);
    e.setStartSpeed(2.0f);
    e.setSpread(30.0f);
    e.setStartColor({1, 0.5f, 0, 1});
    e.setDuration(0.1f);
    e.play();
    ASSERT_EQ(e.particles().size(), 12u);
    for (const auto& p : e.particles()) {
        EXPECT_EQ(p.position, glm::vec3(1, 2, 3));
        EXPECT_NEAR(glm::length(p.velocity), 2.0f, 1e-4f);
        // The steepest allowed tilt is 30 degrees: 2 * cos(30) is about 1.732, the smallest upward
        // speed a particle may have.
        EXPECT_GT(p.velocity.y, 2.0f * std::cos(glm::radians(30.0f)) - 1e-4f)
            << "within the spread around +Y";
    }
    app->runFrames(15);  // a quarter second
    for (const auto& p : e.particles()) {
        // 0.25 of 0.5 seconds is half the lifetime, so alpha has gone from 1 to about 0.5.
        EXPECT_NEAR(p.color.w, 0.5f, 0.05f);
        EXPECT_GT(p.position.y, 2.0f);
    }
    // The emission time of 0.1 seconds is long over, but living particles keep the emitter
    // playing.
    EXPECT_TRUE(e.isPlaying());
    // 35 frames in total are about 0.58 seconds, past the 0.5 second lifetime.
    app->runFrames(20);
    EXPECT_TRUE(e.particles().empty());
    EXPECT_TRUE(e.hasFinished());
}

TEST_F(ParticleEmitterTest, GravityPullsDown) {
    auto& e = platform::scenes().createObject("fx")->addComponent<ParticleEmitter>();
    e.setPlayOnAwake(false);
    e.setBurstCount(1);
    e.setStartSpeed(0.0f);
    e.setGravity(1.0f);
    e.play();
    app->runFrames(30);
    ASSERT_EQ(e.particles().size(), 1u);
    // After 30 frames, or 0.5 seconds, the speed is about 9.81 * 0.5 = 4.9 downwards.
    EXPECT_LT(e.particles()[0].velocity.y, -4.8f);
    // The ideal fall is about 1.23. Moving in steps of 1/60 second can differ from it by roughly
    // 0.04, which the tolerance covers.
    EXPECT_NEAR(e.particles()[0].position.y, -0.5f * 9.81f * 0.25f, 0.1f);
}

TEST_F(ParticleEmitterTest, CopyPlaysOnAwakeWithTheColourSetRightAfterCopyingAndCanRemoveItself) {
    auto tmpl = platform::scenes().createTemplate("merge fx");
    auto& t = tmpl->addComponent<ParticleEmitter>();
    t.setBurstCount(5);
    t.setStartLifetime(0.2f);
    t.setDestroyWhenFinished(true);
    auto copy = platform::scenes().instantiate(*tmpl, glm::vec3(0, 4, 0), glm::quat(1, 0, 0, 0));
    auto* e = copy->getComponent<ParticleEmitter>();
    // Comes after the copy but before the first step, so the burst must pick the colour up when it
    // is emitted, not when the object is copied.
    e->setStartColor({0, 1, 0, 1});
    EXPECT_TRUE(e->particles().empty()) << "plays at the frame's particle step";
    app->step();
    ASSERT_EQ(e->particles().size(), 5u);
    EXPECT_EQ(e->particles()[0].color, glm::vec4(0, 1, 0, 1));
    EXPECT_TRUE(tmpl->getComponent<ParticleEmitter>()->particles().empty());
    app->runFrames(90);
    // The handle turns false once the object is gone; from then on the raw pointer e must not be
    // used.
    EXPECT_FALSE(copy) << "removed once its burst ran out";
}

TEST_F(ParticleEmitterTest, EmittersDrawTheirOwnDirections) {
    auto& a = platform::scenes().createObject("a")->addComponent<ParticleEmitter>();
    auto& b = platform::scenes().createObject("b")->addComponent<ParticleEmitter>();
    app->step();
    // Neither emitter was configured, so this is the default burst, started by the default
    // play-on-awake.
    ASSERT_EQ(a.particles().size(), 20u);
    ASSERT_EQ(b.particles().size(), 20u);
    EXPECT_NE(a.particles()[0].velocity, b.particles()[0].velocity);
}

// Two emitters that fly alike (straight up, so their random draws do not matter): one read every
// frame as a drawing would, one read only now and then, with settings changed in flight and a
// stream of particles from several emissions that run out at different moments.
TEST_F(ParticleEmitterTest, ParticlesReadNowAndThenAreTheOnesReadEveryFrame) {
    auto make = [](const char* name) -> ParticleEmitter& {
        auto obj = platform::scenes().createObject(name);
        obj->setPosition({0.5f, 1, 0});
        auto& e = obj->addComponent<ParticleEmitter>();
        e.setPlayOnAwake(false);
        e.setSpread(0.0f);
        e.setBurstCount(3);
        e.setRateOverTime(7.0f);
        e.setDuration(0.6f);
        e.setStartLifetime(0.35f);
        e.setStartSpeed(2.5f);
        e.setGravity(0.7f);
        e.setEndSizeFactor(2.0f);
        e.setStartColor({1, 0.5f, 0.25f, 1});
        return e;
    };
    ParticleEmitter& watched = make("watched");
    ParticleEmitter& unread = make("unread");
    watched.play();
    unread.play();
    // Compares with exact equality on purpose: catching up over many frames must give the same
    // floats as going frame by frame. The ASSERT leaves this lambda only, not the test.
    const auto same = [&](int frame) {
        const auto& a = watched.particles();
        const auto& b = unread.particles();
        ASSERT_EQ(a.size(), b.size()) << "frame " << frame;
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].position, b[i].position) << "frame " << frame << " particle " << i;
            EXPECT_EQ(a[i].velocity, b[i].velocity) << "frame " << frame << " particle " << i;
            EXPECT_EQ(a[i].color, b[i].color) << "frame " << frame << " particle " << i;
            EXPECT_EQ(a[i].size, b[i].size) << "frame " << frame << " particle " << i;
            EXPECT_EQ(a[i].age, b[i].age) << "frame " << frame << " particle " << i;
        }
    };
    size_t most = 0;
    for (int frame = 1; frame <= 60; ++frame) {
        app->step();
        // This read is what makes the emitter "watched". Reading the other one here as well would
        // remove the difference being tested.
        most = std::max(most, watched.particles().size());
        // A third of a second in, emission is still running and particles are in flight. Both
        // emitters get the changes at the same point between two steps.
        if (frame == 20) {
            for (ParticleEmitter* e : {&watched, &unread}) {
                e->setGravity(-0.4f);
                e->setEndColor({0, 0, 1, 0.5f});
                e->setStartSize(0.3f);
            }
        }
        // Compares at frames 13, 26, 39 and 52: once before the settings change and three times
        // after it.
        if (frame % 13 == 0) same(frame);
    }
    // Emission ends at 0.6 seconds and particles live 0.35, so the last is gone by 0.95, just
    // before frame 60.
    same(60);
    EXPECT_GE(most, 5u) << "several emissions were in flight together";
    EXPECT_TRUE(watched.particles().empty()) << "every emission ran out";
    EXPECT_TRUE(unread.hasFinished());
}

}  // namespace
