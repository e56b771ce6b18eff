import { ExternalLink, RefreshCw, Users, X } from "lucide-react";
import { isSignedIn, tierLabel, viewerDisplayName } from "@/shared/access";
import { formatSyncTime } from "@/shared/statusText";
import { Button } from "@/kit/button";
import type { AuthViewer } from "@/native/records";
import type { SignInControls } from "@/features/auth/AccessGate";
import { SignInErrorDetails } from "@/features/auth/SignInErrorDetails";

// `viewer` is null until start-up has read who the viewer is: the card then claims nothing.
export type AccountCardProps = SignInControls & { viewer: AuthViewer | null; onSignOut: () => void };

export function AccountCard({
  viewer,
  signInBusy,
  signInError,
  onSignIn,
  onCancelSignIn,
  onRefreshRoles,
  onSignOut,
}: AccountCardProps) {
  if (viewer === null) {
    return (
      <div className="settings-status" aria-busy="true">
        <Users className="settings-status-icon" />
        <div className="settings-status-text">
          <div className="settings-status-title">Checking account…</div>
        </div>
      </div>
    );
  }
  if (isSignedIn(viewer)) {
    const refreshed = viewer.lastResolvedAt ? ` · roles refreshed ${formatSyncTime(viewer.lastResolvedAt)}` : "";
    return (
      <div className="settings-status">
        <Users className="settings-status-icon" />
        <div className="settings-status-text">
          <div className="settings-status-title">{viewerDisplayName(viewer)}</div>
          <div className="settings-status-sub mono">
            {tierLabel(viewer.tier)} access{refreshed}
          </div>
        </div>
        <div className="settings-status-actions">
          <Button size="sm" variant="outline" onClick={() => void onRefreshRoles()}>
            <RefreshCw />
            Refresh roles
          </Button>
          <Button size="sm" variant="ghost" onClick={onSignOut}>
            Sign out
          </Button>
        </div>
      </div>
    );
  }
  return (
    <div>
      <div className="settings-status">
        <Users className="settings-status-icon" />
        <div className="settings-status-text">
          <div className="settings-status-title">{signInBusy ? "Waiting for Discord…" : "Signed out"}</div>
          <div className="settings-status-sub">
            {signInBusy
              ? "Complete sign-in in your browser, or click Cancel to abort."
              : "Core readiness works for everyone. Sign in for guild-only tools."}
          </div>
        </div>
        <div className="settings-status-actions">
          {signInBusy ? (
            <Button size="sm" variant="outline" onClick={onCancelSignIn}>
              <X />
              Cancel
            </Button>
          ) : (
            <Button size="sm" variant="outline" onClick={() => void onSignIn()}>
              <ExternalLink />
              Sign in with Discord
            </Button>
          )}
        </div>
      </div>
      {signInError && <SignInErrorDetails error={signInError} />}
    </div>
  );
}
