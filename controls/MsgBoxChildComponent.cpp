/*
 * Runs a dialog inside another component, laid out in proportion to its own size. Buttons and keys
 * all end in close, which reports the answer and then hides the box, ready to be shown again. The
 * layout happens in resized, and paint reads the fields' bounds from it to place their captions.
 * Fields may be added before the box has a size, because showInside gives it one and so starts the
 * layout.
 */
#include "controls/MsgBoxChildComponent.h"

#include "controls/ThemeColours.h"

namespace tarvelo
{
using namespace juce;

MsgBoxChildComponent::MsgBoxChildComponent (String title, String message, bool withCancel)
{
    setWantsKeyboardFocus (true);

    titleLabel.setText (title, dontSendNotification);
    messageLabel.setText (message, dontSendNotification);
    titleLabel.setJustificationType (Justification::centred);
    messageLabel.setJustificationType (Justification::topLeft);
    titleLabel.setInterceptsMouseClicks (false, false);
    messageLabel.setInterceptsMouseClicks (false, false);

    addAndMakeVisible (titleLabel);
    addAndMakeVisible (messageLabel);
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);
    // This flag also decides the layout: resized centres OK alone when Cancel is invisible.
    cancelButton.setVisible (withCancel);
    cancelButton.setEnabled (withCancel);

    okButton.onClick = [this] { close (1); };
    cancelButton.onClick = [this] { close (0); };

    resized();
}

MsgBoxChildComponent::~MsgBoxChildComponent()
{
    // Deletes the editors while the box is still a complete component, since each takes itself out
    // of its parent's child list.
    fields.clear();

    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);
}

void MsgBoxChildComponent::close (int result)
{
    // The callback can still read the fields, but it must not delete the box, which is used again
    // right after it. Showing the box again from inside the callback does not last either, as the
    // hiding follows. Without a callback the box just hides.
    if (onResult)
        onResult (result);

    setVisible (false);
}

void MsgBoxChildComponent::addTextField (const String& name, const String& initialText, const String& allowedCharacters)
{
    auto* field = fields.add (std::make_unique<TextEditor> (name));
    field->setSelectAllWhenFocused (true);
    field->setEscapeAndReturnKeysConsumed (false);
    field->setText (initialText, false);

    // The filter applies to what is entered later; 0 sets no limit on the length.
    if (allowedCharacters.isNotEmpty())
        field->setInputRestrictions (0, allowedCharacters);

    addAndMakeVisible (field);
    resized();
}

// The box keeps ownership. The pointer stays valid until the box is destroyed, as fields are not
// removed before that.
TextEditor* MsgBoxChildComponent::findField (const String& name)
{
    for (auto* field : fields)
        if (field->getName() == name)
            return field;

    return nullptr;
}

void MsgBoxChildComponent::setBackgroundColour (Colour colour)
{
    hasCustomColour = true;
    customColour = colour;
    repaint();
}

void MsgBoxChildComponent::showInside (Component& parent)
{
    parent.addAndMakeVisible (this);
    // The first call changes the size from nothing and so triggers the layout.
    setSize (240, 140);
    setCentrePosition (parent.getWidth() / 2, parent.getHeight() / 2);
    setVisible (true);
    // Repeated here because visibilityChanged runs only when the visibility flips, and acts only
    // if the box is on screen by then. A box that was already visible would otherwise not get the
    // focus.
    toFront (true);
    grabKeyboardFocus();
}

void MsgBoxChildComponent::visibilityChanged()
{
    if (isVisible() && isShowing())
    {
        toFront (true);
        grabKeyboardFocus();
    }
}

bool MsgBoxChildComponent::keyPressed (const KeyPress& key)
{
    const auto mods = key.getModifiers();

    // Combinations with a modifier are left unhandled, so they can travel on to the parent.
    if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown())
        return false;

    if (key.getKeyCode() == KeyPress::returnKey)
        close (1);
    else if (key.getKeyCode() == KeyPress::escapeKey)
        close (0);
    else
        return false;

    return true;
}

//==============================================================================
void MsgBoxChildComponent::resized()
{
    const auto W = (float) getWidth(), H = (float) getHeight();

    // Owners add fields before the box has its size. A field given a font of no height scrolls
    // its text out of sight for good, so an empty box lays nothing out.
    if (W <= 0.0f || H <= 0.0f)
        return;

    auto area = Rectangle<float> (0.0f, 0.0f, W, H);

    // Title, message and fields are cut from the top in turn, the buttons from the bottom. At a
    // height of 140 the rows take 28, 36.4, 28 and 16.8; the jmin calls stop a row from taking
    // more than is left.
    const auto titleArea = area.removeFromTop (jmin (area.getHeight(), 0.2f * H));
    const auto messageArea = area.removeFromTop (jmin (area.getHeight(), 0.26f * H));

    const auto labelColour = textColour();
    titleLabel.setColour (Label::textColourId, labelColour);
    messageLabel.setColour (Label::textColourId, labelColour);

    const auto setFontIfDifferent = [] (Label& label, float height) {
        const Font wanted (height);

        if (label.getFont() != wanted)
            label.setFont (wanted);
    };
    setFontIfDifferent (titleLabel, 0.12f * H);
    setFontIfDifferent (messageLabel, 0.08f * H);

    titleLabel.setBounds (Rectangle<float> (0.0f, 0.0f, W, titleArea.getHeight()).toNearestInt());
    messageLabel.setBounds (Rectangle<float> (0.0f, titleArea.getHeight(), W, messageArea.getHeight()).toNearestInt());

    auto fieldRow = area.removeFromTop (jmin (area.getHeight(), 0.2f * H));
    const auto n = (float) fields.size();

    if (fields.size() > 0)
    {
        // Equal fields with equal gaps before, between and after them. Two fields at a width of
        // 240 are 68 wide with gaps of 34.67, which adds up to 240. Up to four fields, a gap is at
        // least 0.08 W, the room paint needs for a caption.
        const auto fw = W / (n + 1.0f) - 0.05f * W;
        const auto gap = (W - fw * n) / (n + 1.0f);

        for (auto* field : fields)
        {
            fieldRow.removeFromLeft (gap);
            field->setBounds (fieldRow.removeFromLeft (fw).toNearestInt());
            field->setFont (Font (0.12f * H));
        }
    }

    auto buttonRow = area.removeFromBottom (jmin (area.getHeight(), 0.12f * H));
    buttonRow = buttonRow.withTrimmedTop (0.01f * H).withTrimmedBottom (0.01f * H);   // stops at 0 height
    const auto bw = 0.16f * W;

    if (cancelButton.isVisible())
    {
        // At a width of 240 each button is 38.4 wide and the gaps are 54.4, so OK starts at 54.4
        // and Cancel at 147.2. On its own, OK starts at 100.8.
        const auto gap = (W - 2.0f * bw) / 3.0f;
        okButton.setBounds (buttonRow.withX (gap).withWidth (bw).toNearestInt());
        cancelButton.setBounds (buttonRow.withX (2.0f * gap + bw).withWidth (bw).toNearestInt());
    }
    else
    {
        okButton.setBounds (buttonRow.withX ((W - bw) / 2.0f).withWidth (bw).toNearestInt());
    }
}

Colour MsgBoxChildComponent::backgroundColour() const
{
    // A hue rotation of 0.9 is nearly a full turn, the same as going back by a tenth.
    return hasCustomColour ? customColour
                           : findColour (ResizableWindow::backgroundColourId).darker (0.1f).withRotatedHue (0.9f);
}

Colour MsgBoxChildComponent::textColour() const
{
    // The theme's text colour, unless the box's own background needs another (a dark box on the
    // light theme).
    return readableOn (getLookAndFeel().findColour (Label::textColourId), backgroundColour());
}

void MsgBoxChildComponent::paint (Graphics& g)
{
    const auto W = (float) getWidth(), H = (float) getHeight();
    const auto base = backgroundColour();
    g.fillAll (base);
    g.setColour (base.darker (0.9f));
    g.drawRect (Rectangle<float> (0.0f, 0.0f, W, H), 1.0f);

    if (fields.isEmpty())
        return;

    g.setFont (Font (0.08f * H));
    g.setColour (textColour());

    // Each caption is the field's own name, drawn in the gap to its left.
    for (auto* field : fields)
        g.drawText (field->getName(),
                    Rectangle<float> ((float) field->getX() - 0.08f * W, (float) field->getY(), 0.08f * W,
                                      (float) field->getHeight()),
                    Justification::centredLeft, false);
}
}
