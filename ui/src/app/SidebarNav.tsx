import { Lock, Users } from "lucide-react";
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
  viewer: AuthViewer;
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
                    const locked = item.gate !== undefined && !canUseFeature(viewer, featureGates, item.gate);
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

export function AccountButton({ viewer, onOpenSettings }: { viewer: AuthViewer; onOpenSettings: () => void }) {
  const signedIn = isSignedIn(viewer);
  return (
    <Button variant="ghost" className="qmw-account" title="Open Settings · Discord account" onClick={onOpenSettings}>
      <span className={signedIn ? "qmw-account-icon is-signed-in" : "qmw-account-icon"}>
        {signedIn ? <Users /> : <Lock />}
      </span>
      <span className="qmw-account-text">
        <span className="qmw-account-name">{signedIn ? viewerDisplayName(viewer) : "Signed out · pug"}</span>
        <span className="qmw-account-sub mono">
          {signedIn ? `${tierLabel(viewer.tier)} access` : `v${APP_VERSION}`}
        </span>
      </span>
    </Button>
  );
}
