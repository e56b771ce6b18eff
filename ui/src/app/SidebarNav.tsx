import { Lock, UserRound, Users } from "lucide-react";
import circleLogo from "@/assets/quill-logo-circle.png";
import { canUseFeature, isSignedIn, requiredTierFor, TIER_LABELS, tierLabel, viewerDisplayName } from "@/shared/access";
import { APP_VERSION } from "@/shared/version";
import { NAV_ITEMS } from "@/app/views";
import type { ViewId } from "@/shared/viewId";
import { Button } from "@/kit/button";
import {
  Sidebar,
  SidebarContent,
  SidebarFooter,
  SidebarGroup,
  SidebarGroupContent,
  SidebarGroupLabel,
  SidebarHeader,
  SidebarMenu,
  SidebarMenuBadge,
  SidebarMenuButton,
  SidebarMenuItem,
  SidebarRail,
} from "@/kit/sidebar";
import type { AuthViewer } from "@/native/records";
import type { FeatureGates } from "@/native/types";

type SidebarNavProps = {
  view: ViewId;
  onViewChange: (view: ViewId) => void;
  attentionCount: number;
  // Null until start-up has read who the viewer is: nothing is shown locked or signed out before.
  viewer: AuthViewer | null;
  featureGates: FeatureGates;
};

const NAV_LABEL = "Workspace";

export function SidebarNav({ view, onViewChange, attentionCount, viewer, featureGates }: SidebarNavProps) {
  return (
    <>
      <Sidebar collapsible="icon" className="qmw-sidebar">
        <SidebarHeader>
          <div className="qmw-brand" data-tour="brand">
            <span className="qmw-brand-mark">
              <img src={circleLogo} alt="" aria-hidden="true" draggable={false} />
            </span>
            <span className="qmw-brand-name">Quillmarrow</span>
          </div>
        </SidebarHeader>
        <SidebarContent>
          {/* The views' menu is the page's navigation landmark, named as its label reads (the label itself is
              drawn in capitals, which a screen reader would spell). */}
          <SidebarGroup asChild>
            <nav aria-label={NAV_LABEL}>
              <SidebarGroupLabel>{NAV_LABEL}</SidebarGroupLabel>
              <SidebarGroupContent>
                <SidebarMenu>
                  {NAV_ITEMS.map((item) => {
                    const locked =
                      viewer !== null && item.gate !== undefined && !canUseFeature(viewer, featureGates, item.gate);
                    const requiredTier = item.gate ? requiredTierFor(featureGates, item.gate) : "pug";
                    const Icon = item.icon;
                    return (
                      <SidebarMenuItem key={item.id}>
                        <SidebarMenuButton
                          isActive={view === item.id}
                          onClick={() => onViewChange(item.id)}
                          data-tour={`nav-${item.id}`}
                          data-locked={locked || undefined}
                          className={locked ? "opacity-70" : undefined}
                          tooltip={locked ? `${item.label} - ${TIER_LABELS[requiredTier]}+ only` : item.label}
                        >
                          <Icon />
                          <span>{item.label}</span>
                        </SidebarMenuButton>
                        {locked ? (
                          <SidebarMenuBadge>
                            <Lock className="size-3" aria-label={`${item.label} requires sign-in`} role="img" />
                          </SidebarMenuBadge>
                        ) : (
                          item.id === "packages" &&
                          attentionCount > 0 && <SidebarMenuBadge className="mono">{attentionCount}</SidebarMenuBadge>
                        )}
                      </SidebarMenuItem>
                    );
                  })}
                </SidebarMenu>
              </SidebarGroupContent>
            </nav>
          </SidebarGroup>
        </SidebarContent>
        <SidebarFooter>
          <AccountButton viewer={viewer} onOpenSettings={() => onViewChange("settings")} />
        </SidebarFooter>
      </Sidebar>
      <SidebarRail />
    </>
  );
}

export function AccountButton({ viewer, onOpenSettings }: { viewer: AuthViewer | null; onOpenSettings: () => void }) {
  const signedIn = viewer !== null && isSignedIn(viewer);
  const { name, sub } = accountLine(viewer);
  return (
    <Button variant="ghost" className="qmw-account" title="Open Settings · Discord account" onClick={onOpenSettings}>
      <span className={signedIn ? "qmw-account-icon is-signed-in" : "qmw-account-icon"}>
        {viewer === null ? <UserRound /> : signedIn ? <Users /> : <Lock />}
      </span>
      <span className="qmw-account-text">
        <span className="qmw-account-name">{name}</span>
        <span className="qmw-account-sub mono">{sub}</span>
      </span>
    </Button>
  );
}

function accountLine(viewer: AuthViewer | null): { name: string; sub: string } {
  if (viewer === null) return { name: "Checking account…", sub: `v${APP_VERSION}` };
  if (!isSignedIn(viewer)) return { name: "Signed out · pug", sub: `v${APP_VERSION}` };
  return { name: viewerDisplayName(viewer), sub: `${tierLabel(viewer.tier)} access` };
}
