// IColorSet/TColorSet: the line view's look as one value: a font face and six colours.
#pragma once

#include "ui/view/colors.h"

#include <QString>
#include <memory>

// Abstract access to a colour set: each property is a pure virtual Get/Set pair, and the shorter
// read-only names below forward to the getters.
class IColorSet
{
public:
    // Virtual so that deleting through an IColorSet pointer runs the derived destructor.
    virtual ~IColorSet() = default;
    virtual QString GetFontName() const = 0;
    virtual void SetFontName(const QString &Value) = 0;
    virtual TColor GetNormalForeColor() const = 0;
    virtual void SetNormalForeColor(TColor Value) = 0;
    virtual TColor GetBetweenBackColor() const = 0;
    virtual void SetBetweenBackColor(TColor Value) = 0;
    virtual TColor GetBetweenForeColor() const = 0;
    virtual void SetBetweenForeColor(TColor Value) = 0;
    virtual TColor GetSelectedBackColor() const = 0;
    virtual void SetSelectedBackColor(TColor Value) = 0;
    virtual TColor GetNormalBackColor() const = 0;
    virtual void SetNormalBackColor(TColor Value) = 0;
    virtual TColor GetSelectedForeColor() const = 0;
    virtual void SetSelectedForeColor(TColor Value) = 0;

    // Non-virtual, so an implementation changes what they return only by overriding the Get
    // methods.
    QString FontName() const { return GetFontName(); }
    TColor NormalForeColor() const { return GetNormalForeColor(); }
    TColor NormalBackColor() const { return GetNormalBackColor(); }
    TColor SelectedForeColor() const { return GetSelectedForeColor(); }
    TColor SelectedBackColor() const { return GetSelectedBackColor(); }
    TColor BetweenForeColor() const { return GetBetweenForeColor(); }
    TColor BetweenBackColor() const { return GetBetweenBackColor(); }
};

// Colour sets are shared by reference count.
using IColorSetRef = std::shared_ptr<IColorSet>;

// Holds the face and six colours by value; the Set methods change this one object, and every
// IColorSetRef holding it sees the change.
class TColorSet : public IColorSet
{
public:
    // Arguments go foreground before background for each of the normal, selected and between rows.
    TColorSet(const QString &aFontName, TColor aNormalForeColor, TColor aNormalBackColor,
              TColor aSelectedForeColor, TColor aSelectedBackColor, TColor aBetweenForeColor,
              TColor aBetweenBackColor);

    QString GetFontName() const override { return fFontName; }
    // Stores the name as given; nothing is checked, an empty name included.
    void SetFontName(const QString &Value) override { fFontName = Value; }
    TColor GetNormalForeColor() const override { return fNormalForeColor; }
    void SetNormalForeColor(TColor Value) override { fNormalForeColor = Value; }
    TColor GetBetweenBackColor() const override { return fBetweenBackColor; }
    void SetBetweenBackColor(TColor Value) override { fBetweenBackColor = Value; }
    TColor GetBetweenForeColor() const override { return fBetweenForeColor; }
    void SetBetweenForeColor(TColor Value) override { fBetweenForeColor = Value; }
    TColor GetSelectedBackColor() const override { return fSelectedBackColor; }
    void SetSelectedBackColor(TColor Value) override { fSelectedBackColor = Value; }
    TColor GetNormalBackColor() const override { return fNormalBackColor; }
    void SetNormalBackColor(TColor Value) override { fNormalBackColor = Value; }
    TColor GetSelectedForeColor() const override { return fSelectedForeColor; }
    void SetSelectedForeColor(TColor Value) override { fSelectedForeColor = Value; }

    // Returns the new set already owned by a shared pointer, as IColorSetRef.
    static IColorSetRef Create(const QString &aFontName, TColor aNormalForeColor,
                               TColor aNormalBackColor, TColor aSelectedForeColor,
                               TColor aSelectedBackColor, TColor aBetweenForeColor,
                               TColor aBetweenBackColor);

private:
    // Plain copies of the constructor's arguments; no field is checked or derived.
    QString fFontName;
    TColor fNormalForeColor;
    TColor fBetweenBackColor;
    TColor fBetweenForeColor;
    TColor fSelectedBackColor;
    TColor fNormalBackColor;
    TColor fSelectedForeColor;
};

// The set the main window gives the line view at start-up.
IColorSetRef DefaultColorSet();
