#pragma once

#include <memory>
#include <string>
#include <vector>

#include "screens/levelselect/Lock.hpp"

namespace quorvale {

namespace flump {
class Movie;
}
class Button;

// The cover of the floor still to come: a monk movie over a speech bubble with three outside links
// (the game's social page, support and microblog). Without the movie the bubble and links still show.
class ComingSoon : public Lock {
public:
    static inline const std::string LIBRARY = "comingSoonFlump";
    static inline const std::string MOVIE = "monk_comingSoon";
    static inline const std::string BUBBLE = "comingSoon_bubble";
    static inline const std::string FB = "btn_comingSoon_fb_normal";
    static inline const std::string MAIL = "btn_comingSoon_email_normal";
    static inline const std::string TWITTER = "btn_comingSoon_twiiter_normal";
    // The height kept in view before the movie has arrived (not multiplied by the asset scale).
    static constexpr double WAITING_HEIGHT = 247;

    ComingSoon() : Lock(0) {}
    ~ComingSoon() override;

    double lockHeight() const override;
    void destroy() override;

    bool waiting() const { return waiting_; }
    const std::shared_ptr<flump::Movie>& movie() const { return movie_; }
    const std::vector<std::shared_ptr<Button>>& links() const { return links_; }

protected:
    void draw() override;

private:
    void onMovie(std::shared_ptr<flump::Movie> movie);
    void withdraw();

    bool waiting_ = false;
    bool answered_ = false;
    std::shared_ptr<flump::Movie> movie_;
    std::shared_ptr<platform::Image> bubble_;
    std::vector<std::shared_ptr<Button>> links_;
};

// The three outside links of the level select (on the coming-soon floor and in the feedback menu).
struct LevelSelectLinks {
    struct Link {
        std::string texture;
        std::string pageView;
        std::string url;
    };
    static std::vector<Link> all();
    // Stops listening to them, destroys and removes them.
    static void removeButtons(std::vector<std::shared_ptr<Button>>& buttons, const void* owner);
    // Records the page view and opens the address in the system browser.
    static void open(const Link& link);
    // A row of link buttons left to right, centred on x at y (their vertical centre).
    static std::vector<std::shared_ptr<Button>> addButtons(platform::Sprite& host, double centreX, double centreY);
};

}  // namespace quorvale
