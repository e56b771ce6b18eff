import type { ReactNode } from "react";
import { cn } from "@/kit/cn";

type PageHeaderProps = {
  eyebrow: ReactNode;
  title: ReactNode;
  description?: ReactNode;
  actions?: ReactNode;
  tourTarget?: string;
  // The view's own header is its first-level heading; a header inside a view's part is a second.
  level?: 1 | 2;
  className?: string;
};

export function PageHeader({
  eyebrow,
  title,
  description,
  actions,
  tourTarget,
  level = 1,
  className,
}: PageHeaderProps) {
  const Heading = level === 1 ? "h1" : "h2";
  return (
    <div
      data-slot="page-header"
      data-tour={tourTarget}
      className={cn("flex flex-wrap items-end justify-between gap-4", className)}
    >
      {/* The text gives way before the actions wrap, so the actions keep to the right edge. */}
      <div className="flex min-w-0 flex-[1_1_20rem] flex-col gap-1.5">
        <div className="eyebrow">{eyebrow}</div>
        <Heading className="h2">{title}</Heading>
        {description && <p className="lede">{description}</p>}
      </div>
      {actions && <div className="ml-auto flex flex-wrap items-center justify-end gap-2">{actions}</div>}
    </div>
  );
}
