#pragma once

// The platform's alert sound.
class Beep {
public:
    virtual ~Beep() = default;
    virtual void beep() = 0;
};

class SystemBeep final : public Beep {
public:
    void beep() override;
};
