import { render, screen, within } from "@testing-library/react";
import { SIGNED_OUT_VIEWER } from "@/shared/access";
import { ACCESS_CARDS, BOSS_TOOLS_SIGNED_OUT_SUBTEXT } from "@/features/auth/accessCards";
import type { AuthViewer } from "@/native/records";
import { viewer } from "@tests/fixtures/records";
import { AccessGate } from "@/features/auth/AccessGate";
import { AccountCard } from "@/features/auth/AccountCard";
import { SignInBanner } from "@/features/auth/SignInBanner";
import { SignInErrorDetails } from "@/features/auth/SignInErrorDetails";

const member: AuthViewer = viewer({ state: "signed-in", tier: "member", username: "Thalia", method: "discord" });
const noop = () => {};
const controls = { signInError: null, onSignIn: noop, onCancelSignIn: noop, onRefreshRoles: noop };
const TIMED_OUT =
  "Sign-in timed out.\n\nServer said: http://127.0.0.1:8787/auth/desktop/callback?very-long\nFix: try again";

function scoutGate(viewer: AuthViewer, signInBusy = false, signInError: string | null = null) {
  return render(
    <AccessGate
      viewer={viewer}
      requiredTier="officer"
      {...ACCESS_CARDS["recruit-tools"]!}
      {...controls}
      signInBusy={signInBusy}
      signInError={signInError}
    />,
  );
}

describe("AccessGate", () => {
  it("asks a signed-in member for the officer role and offers a role refresh", () => {
    scoutGate(member);
    screen.getByText("Officer+ role required.");
    screen.getByText("You're signed in as Member. Ask an officer in Discord about the Officer role, then refresh.");
    screen.getByRole("button", { name: "Refresh roles" });
  });

  it("offers sign-in to a signed-out viewer and a cancel while it waits", () => {
    const { rerender } = scoutGate(SIGNED_OUT_VIEWER);
    screen.getByText("Sign in for Officer+ access.");
    screen.getByRole("button", { name: "Sign in with Discord" });
    rerender(
      <AccessGate
        viewer={SIGNED_OUT_VIEWER}
        requiredTier="officer"
        {...ACCESS_CARDS["recruit-tools"]!}
        {...controls}
        signInBusy
      />,
    );
    screen.getByRole("button", { name: "Cancel sign-in" });
    screen.getByText("Complete sign-in in your browser, or click Cancel to abort.");
  });

  it("treats an unknown viewer state as signed out and shows a given sub-text", () => {
    render(
      <AccessGate
        viewer={{ ...member, state: "expired" }}
        requiredTier="officer"
        {...ACCESS_CARDS["boss-tools"]!}
        subText={BOSS_TOOLS_SIGNED_OUT_SUBTEXT}
        {...controls}
        signInBusy={false}
      />,
    );
    screen.getByText("Boss Tools is in beta.");
    screen.getByText("Beta");
    screen.getByText(BOSS_TOOLS_SIGNED_OUT_SUBTEXT);
    screen.getByRole("button", { name: "Sign in with Discord" });
  });
});

describe("sign-in errors", () => {
  it("splits the full text into a headline, gaps and monospaced lines", () => {
    const { container } = render(<SignInErrorDetails error={TIMED_OUT} />);
    const box = screen.getByRole("alert");
    expect(box).toHaveClass("signin-error");
    expect(box.querySelector(".signin-error-headline")).toHaveTextContent("Sign-in timed out.");
    expect(container.querySelectorAll(".signin-error-gap")).toHaveLength(1);
    expect([...container.querySelectorAll(".signin-error-line")].map((line) => line.textContent)).toEqual([
      "Server said: http://127.0.0.1:8787/auth/desktop/callback?very-long",
      "Fix: try again",
    ]);
  });

  it("shows only the first line in the banner, and nothing while a sign-in waits", () => {
    const { container, rerender } = render(
      <SignInBanner signInBusy={false} signInError={TIMED_OUT} onSignIn={noop} onCancel={noop} onDismiss={noop} />,
    );
    const region = screen.getByRole("region", { name: "Sign in to unlock guild tools" });
    within(region).getByText("You're browsing as a pug.");
    expect(container.querySelector(".signin-banner-error")).toHaveTextContent(/^Sign-in timed out\.$/);
    rerender(<SignInBanner signInBusy signInError={TIMED_OUT} onSignIn={noop} onCancel={noop} onDismiss={noop} />);
    expect(container.querySelector(".signin-banner-error")).toBeNull();
    screen.getByText("Waiting for Discord…");
    screen.getByRole("button", { name: "Cancel" });
    screen.getByRole("button", { name: "Dismiss sign-in banner" });
  });
});

describe("AccountCard", () => {
  it("names the tier, and the role refresh time only when known", () => {
    const { rerender } = render(<AccountCard viewer={member} {...controls} signInBusy={false} onSignOut={noop} />);
    expect(screen.getByText(/access/)).toHaveTextContent(/^Member access$/);
    rerender(
      <AccountCard
        viewer={{ ...member, lastResolvedAt: "not a date" }}
        {...controls}
        signInBusy={false}
        onSignOut={noop}
      />,
    );
    expect(screen.getByText(/access/)).toHaveTextContent("Member access · roles refreshed not a date");
    screen.getByRole("button", { name: "Sign out" });
  });

  it("shows a signed-out face with the whole error below", () => {
    render(
      <AccountCard
        viewer={SIGNED_OUT_VIEWER}
        {...controls}
        signInError={TIMED_OUT}
        signInBusy={false}
        onSignOut={noop}
      />,
    );
    screen.getByText("Signed out");
    screen.getByText("Core readiness works for everyone. Sign in for guild-only tools.");
    screen.getByText("Fix: try again");
  });
});
