import type { ComponentProps } from "react";
import { cn } from "@/kit/cn";

export function Table({ className, ...props }: ComponentProps<"table">) {
  return (
    // The container is what scrolls sideways, never the view around it; a control focused inside is
    // brought into it whole (a browser may show only the start of a wide one).
    <div
      data-slot="table-container"
      className="relative w-full overflow-x-auto"
      onFocus={(event) => event.target.scrollIntoView?.({ block: "nearest", inline: "nearest" })}
    >
      <table data-slot="table" className={cn("w-full caption-bottom text-sm", className)} {...props} />
    </div>
  );
}

export function TableHeader({ className, ...props }: ComponentProps<"thead">) {
  return <thead data-slot="table-header" className={cn("[&_tr]:border-b", className)} {...props} />;
}

export function TableBody({ className, ...props }: ComponentProps<"tbody">) {
  return <tbody data-slot="table-body" className={cn("[&_tr:last-child]:border-0", className)} {...props} />;
}

export function TableRow({ className, ...props }: ComponentProps<"tr">) {
  return (
    <tr
      data-slot="table-row"
      className={cn(
        "border-b transition-colors hover:bg-[var(--bg-hover)] data-[state=selected]:bg-[var(--bg-hover)]",
        className,
      )}
      {...props}
    />
  );
}

export function TableHead({ className, ...props }: ComponentProps<"th">) {
  return (
    <th
      data-slot="table-head"
      className={cn(
        "h-10 px-2 text-left align-middle font-medium whitespace-nowrap text-[var(--text-tertiary)]",
        className,
      )}
      {...props}
    />
  );
}

export function TableCell({ className, ...props }: ComponentProps<"td">) {
  return <td data-slot="table-cell" className={cn("p-2 align-middle whitespace-nowrap", className)} {...props} />;
}
